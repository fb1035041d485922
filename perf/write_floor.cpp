// The floor of a whole run: writes as many files as SOURCE_DIR holds, of the
// same names and sizes, into the empty directory TARGET_DIR with a plain
// open, write, close each, and nothing else (no temporary file, no rename,
// no conversion). What the file system alone costs for a manual's pages.
// Prints the seconds the writing took; listing SOURCE_DIR is not counted.
//
//   write_floor SOURCE_DIR TARGET_DIR

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::size_t>> files_in(const fs::path& dir) {
  std::vector<std::pair<std::string, std::size_t>> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.emplace_back(entry.path().filename().string(), entry.file_size());
  }
  return files;
}

bool write_one(const std::string& path, const std::string& bytes, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, bytes.data() + done, size - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return ::close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_floor SOURCE_DIR TARGET_DIR\n";
    return 2;
  }
  const auto files = files_in(argv[1]);
  std::size_t largest = 0;
  for (const auto& file : files) largest = std::max(largest, file.second);
  const std::string bytes(largest, 'x');
  const std::string target = std::string(argv[2]) + "/";
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [name, size] : files) {
    if (!write_one(target + name, bytes, size)) {
      std::cerr << "write_floor: " << target + name << ": " << std::strerror(errno) << '\n';
      return 1;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", took.count());
  return 0;
}
