// The Windows side of output_directory_lock.h. A directory cannot be locked
// on Windows, so the lock is a named mutex whose name is the directory's
// identity (volume and file index), which every name of the directory
// shares. The system lets it go when the process ends, however it ends,
// and the next waiter takes it over.

#include <string>

#include <windows.h>

#include "platform/file_error.h"
#include "platform/output_directory_lock.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

// The errno value of the last failed call: a FileError made from it keeps
// the number, so that a window can give the reason in its own language.
int last_error() { return windows::errno_of(::GetLastError()); }

// "Local\folianth-output-<volume>-<file index>"; empty when there is no
// such directory. FileError when it is there but cannot be looked at.
std::wstring mutex_name(const std::string& directory) {
  const std::wstring name = windows::wide(directory.empty() ? "." : directory);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  const HANDLE dir = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) throw FileError(directory, "cannot lock", last_error());
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(dir, &info);
  const int error = known ? 0 : last_error();
  ::CloseHandle(dir);
  if (!known) throw FileError(directory, "cannot lock", error);
  const unsigned long long index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return L"Local\\folianth-output-" + std::to_wstring(info.dwVolumeSerialNumber) + L"-" + std::to_wstring(index);
}

// Kernel handles hold 32 significant bits on 64-bit Windows, so that they
// can be passed to 32-bit processes; the handle is kept in fd_ as such.
int as_int(HANDLE handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }
HANDLE as_handle(int value) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value)); }

}  // namespace

OutputDirectoryLock::OutputDirectoryLock(const std::string& directory, const std::function<void()>& on_wait,
                                         std::stop_token stop) {
  const std::wstring name = mutex_name(directory);
  if (name.empty()) return;
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) throw FileError(directory, "cannot lock", last_error());
  DWORD waited = ::WaitForSingleObject(mutex, 0);
  if (waited == WAIT_TIMEOUT) {
    if (on_wait) on_wait();
    // A wait that can be given up asks again at short intervals.
    const DWORD interval = stop.stop_possible() ? 50 : INFINITE;
    do {
      waited = ::WaitForSingleObject(mutex, interval);
    } while (waited == WAIT_TIMEOUT && !stop.stop_requested());
    if (waited == WAIT_TIMEOUT) {
      ::CloseHandle(mutex);
      stopped_ = true;
      return;
    }
  }
  // WAIT_ABANDONED: its holder ended without letting it go.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const int error = last_error();
    ::CloseHandle(mutex);
    throw FileError(directory, "cannot lock", error);
  }
  fd_ = as_int(mutex);
}

OutputDirectoryLock::~OutputDirectoryLock() {
  if (fd_ < 0) return;
  ::ReleaseMutex(as_handle(fd_));
  ::CloseHandle(as_handle(fd_));
}

}  // namespace platform
