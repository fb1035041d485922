#pragma once
// The names of the temporary files a replaced file is written under:
// ".<name>.folianth-XXXXXX" beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Names ".<name>.folianth-XXXXXX" beside `path`, a fresh suffix each call. The
// suffixes only need to differ between attempts and processes; creating
// the file exclusively settles any clash.
class TemporaryNames {
 public:
  explicit TemporaryNames(const std::string& path);

  static constexpr int attempts = 100;

  std::string next();

 private:
  std::string prefix_;
  std::uint64_t state_;
};

// The target's name when `entry` is a name TemporaryNames gives.
std::optional<std::string_view> target_of_temporary(std::string_view entry);

// The directory part of `path`, its last separator included; "" when it
// has none.
std::string directory_of(const std::string& path);
// The last component of `path`.
std::string name_of(const std::string& path);

}  // namespace platform
