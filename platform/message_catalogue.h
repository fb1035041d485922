#pragma once
// A compiled message catalogue (a GNU .mo file) read from memory: the
// translations of one language, looked up by their English message ids,
// whatever the process's locale says.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class MessageCatalogue {
 public:
  // Reads the catalogue in `bytes`, which must outlive it. Bytes that are
  // no catalogue give an empty one.
  explicit MessageCatalogue(std::span<const unsigned char> bytes);

  // The translation of `msgid`; `msgid` itself when the catalogue has none.
  std::string_view translate(std::string_view msgid) const;
  // The translation of a message with a plural form, for a language with a
  // single form (Japanese): its first form; `singular` or `plural` by `n`
  // as English has them when the catalogue has none.
  std::string_view translate_plural(std::string_view singular, std::string_view plural, unsigned long n) const;

  std::size_t size() const { return translations_.size(); }

 private:
  std::unordered_map<std::string_view, std::string_view> translations_;
};

}  // namespace platform
