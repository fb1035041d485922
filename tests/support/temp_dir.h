/*
 * Claims a new directory under the system's temporary path on construction, then reads, writes and
 * builds paths by names relative to it. The directory name joins the process id and a counter
 * shared by all instances in the process, so several can live side by side. Destruction deletes
 * the tree and ignores errors.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("folianth-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
      // False means the name is already taken, perhaps by an earlier process with the same id; the
      // next counter value is tried.
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    // A test may have taken away the owner's rights, which would block the removal.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same directory a second time.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory as a directory path, ending in one separator, the
  // system's own.
  std::string dir() const { return path_.string() + static_cast<char>(std::filesystem::path::preferred_separator); }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
  }
  std::string read(std::string_view name) const { return read_file(path_ / name); }
  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

}  // namespace testing_support
