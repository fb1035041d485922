/*
 * Splits the process's own wide command line and gives each argument back as UTF-8, leaving the
 * parameters unused.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/windows/wide_text.h"

namespace platform {

std::vector<std::string> program_arguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  // Item 0 is the program's name; a failed split gives null and so an empty list.
  for (int i = 1; wide && i < count; ++i) arguments.push_back(windows::narrow(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace platform
