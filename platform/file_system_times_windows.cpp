// The Windows side of file_system_times.h: NTFS and ReFS keep a change time
// that every change moves, FAT and exFAT none. Tried on a file of the
// directory's that goes when it is closed, however the process ends.

#include <windows.h>

#include "platform/file_system_times.h"
#include "platform/temporary_name.h"
#include "platform/windows/wide_text.h"

namespace platform {

bool keeps_change_time(const std::string& directory) {
  TemporaryNames names(directory + "change-time-probe");
  HANDLE probe = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < TemporaryNames::attempts && probe == INVALID_HANDLE_VALUE; ++attempt) {
    probe = ::CreateFileW(windows::wide(names.next()).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                          nullptr);
    if (probe == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (probe == INVALID_HANDLE_VALUE) return false;
  wchar_t file_system[MAX_PATH + 1] = {};
  bool keeps = ::GetVolumeInformationByHandleW(probe, nullptr, 0, nullptr, nullptr, nullptr, file_system,
                                               MAX_PATH + 1) &&
               std::wstring_view(file_system).find(L"FAT") == std::wstring_view::npos;
  // Its modification time set a day after 1970: the change time must stay
  // at the present.
  const std::int64_t a_day_after_1970 = 116'444'736'000'000'000LL + 86400LL * 10'000'000;
  const FILETIME back{static_cast<DWORD>(a_day_after_1970), static_cast<DWORD>(a_day_after_1970 >> 32)};
  FILE_BASIC_INFO basic{};
  keeps = keeps && ::SetFileTime(probe, nullptr, nullptr, &back) &&
          ::GetFileInformationByHandleEx(probe, FileBasicInfo, &basic, sizeof basic) &&
          basic.ChangeTime.QuadPart > basic.LastWriteTime.QuadPart;
  ::CloseHandle(probe);
  return keeps;
}

}  // namespace platform
