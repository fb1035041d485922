// Directory paths: one separator at the end, file paths by concatenation.

#include "platform/directory_path.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct PathCase {
  std::string dir;
  std::string expected;
};

class DirectoryPath : public testing::TestWithParam<PathCase> {};

TEST_P(DirectoryPath, EndsInOneSeparator) {
  EXPECT_EQ(platform::directory_path(GetParam().dir), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, DirectoryPath,
                         testing::Values(PathCase{"/home/docs", "/home/docs/"}, PathCase{"/home/docs/", "/home/docs/"},
                                         PathCase{"/home/docs///", "/home/docs/"}, PathCase{"docs", "docs/"},
                                         PathCase{"/", "/"}, PathCase{"//", "/"}, PathCase{"", ""}));

TEST(DirectoryPath, FilePathIsConcatenation) {
  EXPECT_EQ(platform::directory_path("/in") + "doc1.xml", "/in/doc1.xml");
  EXPECT_EQ(platform::directory_path("") + "doc1.xml", "doc1.xml");
}

}  // namespace
