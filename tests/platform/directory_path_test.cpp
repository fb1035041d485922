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

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(Paths, DirectoryPath,
                         testing::Values(PathCase{"/home/docs", "/home/docs/"}, PathCase{"/home/docs/", "/home/docs/"},
                                         PathCase{"/home/docs///", "/home/docs/"}, PathCase{"docs", "docs/"},
                                         PathCase{"/", "/"}, PathCase{"//", "/"}, PathCase{"", ""},
                                         // A backslash is part of a name here.
                                         PathCase{"docs\\", "docs\\/"}));

TEST(DirectoryPath, FilePathIsConcatenation) {
  EXPECT_EQ(platform::directory_path("/in") + "doc1.xml", "/in/doc1.xml");
  EXPECT_EQ(platform::directory_path("") + "doc1.xml", "doc1.xml");
}
#else
// Windows takes both separators: either kind at the end is folded into one
// backslash, never doubled ("out/" must not become "out/\").
INSTANTIATE_TEST_SUITE_P(Paths, DirectoryPath,
                         testing::Values(PathCase{"C:\\docs", "C:\\docs\\"}, PathCase{"C:\\docs\\", "C:\\docs\\"},
                                         PathCase{"C:\\docs\\\\", "C:\\docs\\"}, PathCase{"out/", "out\\"},
                                         PathCase{"out/\\/", "out\\"}, PathCase{"C:/docs", "C:/docs\\"},
                                         PathCase{"docs", "docs\\"}, PathCase{"C:\\", "C:\\"},
                                         PathCase{"\\", "\\"}, PathCase{"/", "\\"}, PathCase{"", ""}));

TEST(DirectoryPath, FilePathIsConcatenation) {
  EXPECT_EQ(platform::directory_path("C:\\in") + "doc1.xml", "C:\\in\\doc1.xml");
  EXPECT_EQ(platform::directory_path("") + "doc1.xml", "doc1.xml");
}
#endif

}  // namespace
