/*
 * Parses a compiled gettext catalogue held in memory into a lookup table and answers message
 * queries from it. The constructor takes the byte order from the first word, then reads the count
 * and the offsets of two parallel descriptor tables, pairing original i with translation i. Each
 * read is bounds-checked, and a failed one ends the loading, leaving the pairs stored until then.
 * Lookups that find nothing fall back to the caller's own text, so an unusable catalogue yields
 * untranslated messages rather than errors.
 */
#include "platform/message_catalogue.h"

namespace platform {
namespace {

constexpr std::uint32_t magic = 0x950412de;
// The same four bytes in reverse order: a match means that every word in the catalogue is read
// big-endian.
constexpr std::uint32_t magic_swapped = 0xde120495;

class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool word(std::size_t at, bool swapped, std::uint32_t& value) const {
    // Compared by subtraction, since at + 4 could wrap round for a huge offset.
    if (at > bytes_.size() || bytes_.size() - at < 4) return false;
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(bytes_[at + i]); };
    // Built byte by byte, so neither alignment nor the machine's own byte order matters. Bytes 00
    // 00 01 02 give 258 when swapped.
    value = swapped ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    return true;
  }
  // The string of the descriptor at `at`: its length and offset.
  bool string(std::size_t at, bool swapped, std::string_view& text) const {
    std::uint32_t length = 0, offset = 0;
    if (!word(at, swapped, length) || !word(at + 4, swapped, offset)) return false;
    if (offset > bytes_.size() || bytes_.size() - offset < length) return false;
    // A view into the catalogue's bytes, not a copy.
    text = std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
    return true;
  }

 private:
  std::span<const unsigned char> bytes_;
};

}  // namespace

MessageCatalogue::MessageCatalogue(std::span<const unsigned char> bytes) {
  const Reader reader(bytes);
  std::uint32_t found = 0;
  if (!reader.word(0, false, found) || (found != magic && found != magic_swapped)) return;
  const bool swapped = found == magic_swapped;
  std::uint32_t count = 0, originals = 0, translations = 0;
  if (!reader.word(8, swapped, count) || !reader.word(12, swapped, originals) ||
      !reader.word(16, swapped, translations))
    return;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view original, translation;
    // A descriptor is two words, 8 bytes, so entry 3 lies 24 bytes into its table.
    if (!reader.string(originals + std::size_t{8} * i, swapped, original) ||
        !reader.string(translations + std::size_t{8} * i, swapped, translation))
      return;
    // The header (the empty id) is no message.
    if (!original.empty()) translations_.emplace(original, translation);
  }
}

std::string_view MessageCatalogue::translate(std::string_view msgid) const {
  const auto found = translations_.find(msgid);
  // On a miss the result views the caller's own msgid and lives no longer than that.
  return found == translations_.end() ? msgid : found->second;
}

std::string_view MessageCatalogue::translate_plural(std::string_view singular, std::string_view plural,
                                                    unsigned long n) const {
  // A plural message is kept under both English forms, a NUL between them,
  // and its forms are NUL-separated too.
  std::string key(singular);
  key += '\0';
  key += plural;
  const auto found = translations_.find(key);
  if (found == translations_.end()) return n == 1 ? singular : plural;
  const std::string_view forms = found->second;
  // The first form is given whatever n is; n counts only in the untranslated fallback. Without a
  // NUL, find gives npos and substr takes the whole text.
  return forms.substr(0, forms.find('\0'));
}

}  // namespace platform
