#include "platform/temporary_name.h"

#include <chrono>

#include <unistd.h>

#include "platform/directory_path.h"

namespace platform {
namespace {

constexpr char suffix_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t suffix_length = 6;

}  // namespace

std::string directory_of(const std::string& path) {
  const std::size_t separator = path.find_last_of(path_separators);
  if (separator == std::string::npos) return "";
  return path.substr(0, separator + 1);
}

std::string name_of(const std::string& path) {
  const std::size_t separator = path.find_last_of(path_separators);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

TemporaryNames::TemporaryNames(const std::string& path)
    : prefix_(directory_of(path) + "." + name_of(path) + "."),
      state_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<std::uint64_t>(::getpid()) << 32)) {}

std::string TemporaryNames::next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t bits = state_;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
  bits ^= bits >> 31;
  std::string name = prefix_;
  for (std::size_t i = 0; i < suffix_length; ++i, bits >>= 8)
    name += suffix_letters[(bits & 0xFF) % (sizeof suffix_letters - 1)];
  return name;
}

std::optional<std::string_view> target_of_temporary(std::string_view entry) {
  if (entry.size() < 2 + suffix_length + 1 || entry.front() != '.') return std::nullopt;
  const std::size_t dot = entry.size() - suffix_length - 1;
  if (entry[dot] != '.') return std::nullopt;
  const std::string_view suffix = entry.substr(dot + 1);
  if (suffix.find_first_not_of(suffix_letters) != std::string_view::npos) return std::nullopt;
  return entry.substr(1, dot - 1);
}

}  // namespace platform
