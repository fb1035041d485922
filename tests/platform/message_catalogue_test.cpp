// A compiled catalogue read from memory: its translations by message id,
// in either byte order, and nothing from bytes that are no catalogue.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_catalogue.h"

namespace {

// A .mo file of `messages` (id, translation), sorted by id as msgfmt sorts
// them, in little- or big-endian words.
std::vector<unsigned char> mo_file(std::vector<std::pair<std::string, std::string>> messages, bool big_endian) {
  std::sort(messages.begin(), messages.end());
  std::vector<unsigned char> bytes;
  const auto word = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      // The value 28 becomes 1c 00 00 00 in little-endian order and 00 00 00 1c in big-endian.
      const int shift = big_endian ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
  };
  const auto count = static_cast<std::uint32_t>(messages.size());
  // The header is seven words, 28 bytes, and each table has 8 bytes a message: a length and an
  // offset. With three messages the tables start at 28 and 52, and the strings at 76.
  const std::uint32_t originals = 28, translations = originals + 8 * count, strings = translations + 8 * count;
  word(0x950412de);
  word(0);
  word(count);
  word(originals);
  word(translations);
  // The last two header words describe the optional hash table; its size of zero says there is
  // none.
  word(0);
  word(0);
  std::string pool;
  // Offsets from the start of the file, all ids first and then all translations, so the
  // translation of message i is at messages.size() + i.
  std::vector<std::uint32_t> at;
  for (const auto& [id, text] : messages) {
    at.push_back(strings + static_cast<std::uint32_t>(pool.size()));
    pool += id + '\0';
  }
  for (const auto& [id, text] : messages) {
    at.push_back(strings + static_cast<std::uint32_t>(pool.size()));
    pool += text + '\0';
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // The length leaves out the closing NUL that the pool holds, but counts a NUL inside a plural
    // id.
    word(static_cast<std::uint32_t>(messages[i].first.size()));
    word(at[i]);
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    word(static_cast<std::uint32_t>(messages[i].second.size()));
    word(at[messages.size() + i]);
  }
  bytes.insert(bytes.end(), pool.begin(), pool.end());
  return bytes;
}

// The empty id carries the header. A plural id is the singular and the plural with a NUL between,
// hence the explicit length: 10 + 1 + 12 = 23.
const std::vector<std::pair<std::string, std::string>> messages{
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"cannot write", "書き出せません"},
    {std::string("%1$s entry\0%1$s entries", 23), std::string("%1$s 項目", 11)},
};

TEST(MessageCatalogue, TranslatesByIdInEitherByteOrder) {
  for (const bool big_endian : {false, true}) {
    const std::vector<unsigned char> bytes = mo_file(messages, big_endian);
    const platform::MessageCatalogue catalogue(bytes);
    // Two, not three: the header entry is not counted.
    EXPECT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue.translate("cannot write"), "書き出せません");
    EXPECT_EQ(catalogue.translate("cannot read"), "cannot read");
    EXPECT_EQ(catalogue.translate_plural("%1$s entry", "%1$s entries", 5), "%1$s 項目");
    // An unknown plural falls back to the given texts: the singular for 1, the plural for 2.
    EXPECT_EQ(catalogue.translate_plural("%1$s page", "%1$s pages", 1), "%1$s page");
    EXPECT_EQ(catalogue.translate_plural("%1$s page", "%1$s pages", 2), "%1$s pages");
  }
}

TEST(MessageCatalogue, BytesThatAreNoCatalogueGiveAnEmptyOne) {
  std::vector<unsigned char> cut = mo_file(messages, false);
  // The last string in the pool is a translation of 21 bytes and its NUL, so only two bytes of it
  // remain.
  cut.resize(cut.size() - 20);  // the strings run past the end
  std::vector<unsigned char> foreign = mo_file(messages, false);
  foreign[0] = 0;
  for (const auto& bytes : {cut, foreign, std::vector<unsigned char>{}, std::vector<unsigned char>{0xde, 0x12}}) {
    const platform::MessageCatalogue catalogue(bytes);
    EXPECT_EQ(catalogue.translate("cannot write"), "cannot write");
  }
}

}  // namespace
