// The floor of a whole run: writes as many files as SOURCE_DIR holds, of the
// same names and sizes, into an empty directory and does nothing else (no
// conversion, no comparison with an old file). What the file system alone
// costs for a manual's pages.
//
// Two ways of writing a new file are measured, each on 1, 2, 4 and 8
// threads, as far as the processors this process may use go:
//
//   plain     open, write, close
//   tmpfile   an unnamed file opened in the directory (O_TMPFILE), write, a
//             link under its name through /proc/self/fd, close: the way the
//             program writes a new page so that it never shows in part
//
// Each variant writes into a fresh subdirectory of TARGET_DIR, removed again
// once measured. Listing SOURCE_DIR, making and removing the subdirectories
// are not counted. Every measurement goes to standard error; standard output
// gets one line:
//
//   SINGLE BEST VARIANT
//
// SINGLE is the seconds of plain writes on one thread, BEST the seconds of
// the fastest variant, VARIANT its name ("tmpfile-4": O_TMPFILE on four
// threads).
//
//   write_floor SOURCE_DIR TARGET_DIR

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct SourceFile {
  std::string name;
  std::size_t size;
};

std::vector<SourceFile> files_in(const fs::path& dir) {
  std::vector<SourceFile> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back({entry.path().filename().string(), entry.file_size()});
  }
  // In the order the program writes them: a001.html, a002.html, ...
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) {
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
  });
  return files;
}

bool write_all(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, bytes + done, size - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool write_plain(const std::string& path, const std::string& bytes, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!write_all(fd, bytes.data(), size)) {
    ::close(fd);
    return false;
  }
  return ::close(fd) == 0;
}

bool write_tmpfile(const std::string& dir, const std::string& path, const std::string& bytes, std::size_t size) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
  if (!write_all(fd, bytes.data(), size) ||
      ::linkat(AT_FDCWD, name, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    ::close(fd);
    return false;
  }
  return ::close(fd) == 0;
}

enum class Way { plain, tmpfile };

const char* name_of(Way way) { return way == Way::plain ? "plain" : "tmpfile"; }

// Runs `work(i)` for every i below `count` on `threads` threads; false when
// any call returned false (the rest is then not begun).
template <typename Work>
bool run_on_threads(std::size_t count, unsigned threads, const Work& work) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto drain = [&] {
    while (!failed.load()) {
      const std::size_t i = next.fetch_add(1);
      if (i >= count) break;
      if (!work(i)) failed.store(true);
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(drain);
    drain();
  }
  return !failed.load();
}

// Seconds taken to write every file into the empty directory `dir`; negative
// after the error was printed.
double measure(Way way, unsigned threads, const std::vector<SourceFile>& files, const std::string& bytes,
               const std::string& dir) {
  const std::string prefix = dir + "/";
  const auto start = std::chrono::steady_clock::now();
  const bool ok = run_on_threads(files.size(), threads, [&](std::size_t i) {
    const std::string path = prefix + files[i].name;
    const bool written = way == Way::plain ? write_plain(path, bytes, files[i].size)
                                           : write_tmpfile(dir, path, bytes, files[i].size);
    if (!written) std::cerr << "write_floor: " << path << ": " << std::strerror(errno) << '\n';
    return written;
  });
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return ok ? took.count() : -1.0;
}

void remove_written(const std::vector<SourceFile>& files, unsigned threads, const std::string& dir) {
  const std::string prefix = dir + "/";
  run_on_threads(files.size(), threads, [&](std::size_t i) {
    ::unlink((prefix + files[i].name).c_str());
    return true;
  });
  ::rmdir(dir.c_str());
}

// The processors this process may run on, as nproc counts them.
unsigned usable_processors() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_floor SOURCE_DIR TARGET_DIR\n";
    return 2;
  }
  const auto files = files_in(argv[1]);
  std::size_t largest = 0;
  for (const auto& file : files) largest = std::max(largest, file.size);
  const std::string bytes(largest, 'x');
  const std::string target = argv[2];
  const unsigned processors = usable_processors();

  double single = 0;
  double best = 0;
  std::string best_variant;
  for (const Way way : {Way::plain, Way::tmpfile}) {
    for (const unsigned threads : {1u, 2u, 4u, 8u}) {
      if (threads > processors) break;
      const std::string variant = std::string(name_of(way)) + "-" + std::to_string(threads);
      const std::string dir = target + "/" + variant;
      if (::mkdir(dir.c_str(), 0777) != 0) {
        std::cerr << "write_floor: " << dir << ": " << std::strerror(errno) << '\n';
        return 1;
      }
      const double seconds = measure(way, threads, files, bytes, dir);
      remove_written(files, std::min(processors, 8u), dir);
      if (seconds < 0) return 1;
      std::fprintf(stderr, "  floor %s: %.4f s\n", variant.c_str(), seconds);
      if (way == Way::plain && threads == 1) single = seconds;
      if (best_variant.empty() || seconds < best) {
        best = seconds;
        best_variant = variant;
      }
    }
  }
  std::printf("%.6f %.6f %s\n", single, best, best_variant.c_str());
  return 0;
}
