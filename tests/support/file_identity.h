#pragma once
// Which file stands at a path and when it was last modified, to tell a file
// left alone from one written anew (even with the same bytes).

#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <sys/stat.h>
#endif

namespace testing_support {

#ifdef _WIN32
// Windows: the file index and the last write time of the file's handle.
struct FileIdentity {
  unsigned long long file_index = 0;
  unsigned long long modified = 0;
  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity identity_of(const std::string& path) {
  const std::wstring name = std::filesystem::u8path(path).wstring();
  const HANDLE file = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool found = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  EXPECT_TRUE(found) << path;
  return {(static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
          (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
              info.ftLastWriteTime.dwLowDateTime};
}
#else

struct FileIdentity {
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FileIdentity& other) const {
    return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The test fails when there is no file at `path`.
inline FileIdentity identity_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_ino, info.st_mtim};
}

#endif

}  // namespace testing_support
