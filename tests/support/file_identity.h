#pragma once
// Which file stands at a path and when it was last modified, to tell a file
// left alone from one written anew (even with the same bytes).

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

namespace testing_support {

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

}  // namespace testing_support
