// Whether standard error redraws the progress line in place: the type of a
// POSIX terminal decides; on Windows, whether standard error is a console
// (the pseudo-terminal tests of folianth-gen show the POSIX side at work).

#include <gtest/gtest.h>

#include "platform/console.h"

#ifdef _WIN32
#include <windows.h>

#include "tests/support/temp_dir.h"
#endif

namespace {

TEST(TerminalRedrawsInPlace, OnlyATerminalOfAKnownTypeOtherThanDumb) {
  struct Case {
    bool terminal;
    const char* term;
    bool redrawn;
  };
  for (const Case& c : {Case{true, "xterm-256color", true}, Case{true, "dumb", false}, Case{true, "", false},
                        Case{true, nullptr, false}, Case{false, "xterm", false}})
    EXPECT_EQ(platform::terminal_redraws_in_place(c.terminal, c.term), c.redrawn) << (c.term ? c.term : "(unset)");
}

#ifdef _WIN32
// Standard error set to each kind of handle in turn, and set back.
class StandardErrorHandle : public testing::Test {
 protected:
  void TearDown() override { ::SetStdHandle(STD_ERROR_HANDLE, saved_); }
  void use(HANDLE handle) { ASSERT_TRUE(::SetStdHandle(STD_ERROR_HANDLE, handle)); }

 private:
  const HANDLE saved_ = ::GetStdHandle(STD_ERROR_HANDLE);
};

TEST_F(StandardErrorHandle, AFileOrAPipeIsNoConsole) {
  testing_support::TempDir dir;
  const HANDLE file = ::CreateFileW(std::filesystem::path(dir.file("stderr.txt")).wstring().c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  use(file);
  EXPECT_FALSE(platform::standard_error_redraws_in_place());
  HANDLE read_end = nullptr, write_end = nullptr;
  ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 0));
  use(write_end);
  EXPECT_FALSE(platform::standard_error_redraws_in_place());
  use(nullptr);
  EXPECT_FALSE(platform::standard_error_redraws_in_place());
  ::CloseHandle(read_end);
  ::CloseHandle(write_end);
  ::CloseHandle(file);
}

TEST_F(StandardErrorHandle, AConsoleRedrawsInPlaceWhateverTermSays) {
  // The test's own console, or a new one when it runs without (wine gives
  // a program a working console only when it is started on a terminal).
  const bool allocated = ::AllocConsole();
  const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode)) {
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
    if (allocated) ::FreeConsole();
    GTEST_SKIP() << "no console to be had here";
  }
  use(console);
  ::SetEnvironmentVariableW(L"TERM", L"dumb");
  EXPECT_TRUE(platform::standard_error_redraws_in_place());
  ::SetEnvironmentVariableW(L"TERM", nullptr);
  EXPECT_TRUE(platform::standard_error_redraws_in_place());
  ::CloseHandle(console);
  if (allocated) ::FreeConsole();
}
#endif

}  // namespace
