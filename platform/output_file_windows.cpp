// The Windows side of output_file.h. Windows has no unnamed files: the new
// bytes are written under a temporary name beside the target, and the
// temporary file is moved over it once whole and closed. Every file is
// opened in binary mode through the wide-character calls.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <windows.h>

#include "platform/directory_files.h"
#include "platform/file_error.h"
#include "platform/output_file.h"
#include "platform/temporary_name.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

std::string reason_of(DWORD error) { return error_text(windows::errno_of(error)); }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
  // False, with the error in GetLastError, when closing failed.
  bool close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const bool closed = ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// 0 when every byte reached the system, else the error of the failing write.
DWORD write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return ::GetLastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

// True when the open file holds exactly `bytes`.
bool holds_exactly(HANDLE file, std::string_view bytes) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || static_cast<std::uint64_t>(size.QuadPart) != bytes.size()) return false;
  char buffer[16384];
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, bytes.size() - offset));
    if (!::ReadFile(file, buffer, wanted, &got, nullptr) || got == 0) return false;
    if (std::memcmp(buffer, bytes.data() + offset, got) != 0) return false;
    offset += got;
  }
  return true;
}

// The temporary file beside `path`, whole and closed; its name in
// `temp_path`. FileError, with nothing left, when it cannot be written.
void write_temporary(const std::string& path, std::string_view bytes, std::wstring& temp_path) {
  TemporaryNames names(path);
  for (int attempt = 0;; ++attempt) {
    temp_path = windows::wide(names.next());
    Handle temp(::CreateFileW(temp_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!temp.is_open()) {
      const DWORD error = ::GetLastError();
      if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt + 1 < TemporaryNames::attempts)
        continue;
      throw FileError(path, "cannot write", reason_of(error));
    }
    DWORD error = write_all(temp.get(), bytes);
    if (!error && !temp.close()) error = ::GetLastError();
    if (error) {
      temp.close();
      ::DeleteFileW(temp_path.c_str());
      throw FileError(path, "cannot write", reason_of(error));
    }
    return;
  }
}

// Moves the temporary file to `path`; false, with the error in
// GetLastError, when it could not be.
bool move_into_place(const std::wstring& temp_path, const std::string& path, bool replace) {
  return ::MoveFileExW(temp_path.c_str(), windows::wide(path).c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0);
}

void replace(const std::string& path, std::string_view bytes) {
  std::wstring temp_path;
  write_temporary(path, bytes, temp_path);
  if (!move_into_place(temp_path, path, true)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temp_path.c_str());
    throw FileError(path, "cannot replace", reason_of(error));
  }
}

// A file not there yet: moved in without replacing anything. False, with
// nothing left, when a file of that name turned up.
bool place_new_file(const std::string& path, std::string_view bytes) {
  std::wstring temp_path;
  write_temporary(path, bytes, temp_path);
  if (move_into_place(temp_path, path, false)) return true;
  const DWORD error = ::GetLastError();
  ::DeleteFileW(temp_path.c_str());
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  throw FileError(path, "cannot write", reason_of(error));
}

}  // namespace

void write_file_atomically(const std::string& path, std::string_view bytes, PriorFile prior) {
  if (prior == PriorFile::absent && place_new_file(path, bytes)) return;
  const std::wstring name = windows::wide(path);
  {
    // A symbolic link is looked at, not what it points to. The old file is
    // closed again before it is replaced: Windows refuses to move a file
    // over one that is open.
    Handle current(::CreateFileW(name.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (current.is_open()) {
      BY_HANDLE_FILE_INFORMATION info{};
      if (!::GetFileInformationByHandle(current.get(), &info))
        throw FileError(path, "cannot write", reason_of(::GetLastError()));
      if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw FileError(path, "cannot write", "it is a directory");
      if (!(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && holds_exactly(current.get(), bytes)) return;
    } else {
      const DWORD attributes = ::GetFileAttributesW(name.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw FileError(path, "cannot write", "it is a directory");
      if (attributes == INVALID_FILE_ATTRIBUTES && prior != PriorFile::absent && place_new_file(path, bytes)) return;
    }
  }
  replace(path, bytes);
}

bool remove_output_file(const std::string& path) {
  if (::DeleteFileW(windows::wide(path).c_str())) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
  throw FileError(path, "cannot remove", reason_of(error));
}

}  // namespace platform
