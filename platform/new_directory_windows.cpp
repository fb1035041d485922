/*
 * Checks for and makes directories through the wide-character Windows calls.
 */
#include "platform/new_directory.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace platform {

bool is_directory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(windows::wide(path).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would pass a missing
  // path.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int make_directory(const std::string& path) {
  if (::CreateDirectoryW(windows::wide(path).c_str(), nullptr)) return 0;
  return windows::errno_of(::GetLastError());
}

}  // namespace platform
