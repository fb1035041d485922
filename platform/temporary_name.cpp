/*
 * Builds names for temporary files beside their target, and recognises such names again later.
 * TemporaryNames joins directory, dot, target name and marker once, then adds a new suffix on each
 * call. target_of_temporary undoes this from the end of the name, so both sides must keep to the
 * same marker, suffix length and letters. The cleanup walks a directory and relies on that reading
 * to choose what it removes.
 */
#include "platform/temporary_name.h"

#include <chrono>

#include <unistd.h>

#include "platform/directory_files.h"
#include "platform/directory_path.h"
#include "platform/output_file.h"

namespace platform {
namespace {

constexpr char suffix_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t suffix_length = 6;
// Stands in every temporary name, so that no name a person gives a file
// (".index.html.backup", ".a001.html.before") is taken for one.
constexpr std::string_view temporary_marker = ".folianth-";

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

// The process id goes into the upper half of the state, so two processes starting at the same
// clock tick still begin with different states.
TemporaryNames::TemporaryNames(const std::string& path)
    : prefix_(directory_of(path) + "." + name_of(path) + std::string(temporary_marker)),
      state_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<std::uint64_t>(::getpid()) << 32)) {}

std::string TemporaryNames::next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t bits = state_;
  // The state itself only steps by a constant; the shifts and multiplications spread each step
  // over all bits, so successive suffixes look unlike.
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
  bits ^= bits >> 31;
  std::string name = prefix_;
  // Each letter uses up one byte, taken modulo the 62 letters: byte 65 gives index 3, "d". The
  // array's size counts its terminating zero, hence the 1 taken off.
  for (std::size_t i = 0; i < suffix_length; ++i, bits >>= 8)
    name += suffix_letters[(bits & 0xFF) % (sizeof suffix_letters - 1)];
  return name;
}

std::optional<std::string_view> target_of_temporary(std::string_view entry) {
  if (entry.size() < 2 + temporary_marker.size() + suffix_length || entry.front() != '.') return std::nullopt;
  // For the target "index.html" the entry has 27 characters, so the marker starts at 27 - 6 - 10 =
  // 11 and the target is the 10 characters after the dot.
  const std::size_t marker = entry.size() - suffix_length - temporary_marker.size();
  if (entry.substr(marker, temporary_marker.size()) != temporary_marker) return std::nullopt;
  const std::string_view suffix = entry.substr(entry.size() - suffix_length);
  if (suffix.find_first_not_of(suffix_letters) != std::string_view::npos) return std::nullopt;
  return entry.substr(1, marker - 1);
}

std::size_t remove_stale_temporaries(const std::string& directory,
                                     const std::function<bool(std::string_view name)>& is_target) {
  std::size_t removed = 0;
  walk_directory(directory, [&](const DirectoryEntry& entry) {
    const auto target = target_of_temporary(entry.name());
    // The name is tested before the file is touched, and a directory bearing such a name stays.
    // Only removals that succeeded are counted.
    if (target && is_target(*target) && entry.is_regular_file() && entry.remove()) ++removed;
  });
  return removed;
}

}  // namespace platform
