// The Windows side of directory_files.h: the file information of a handle
// opened for its attributes only, and FindFirstFileExW for listings.

#include <windows.h>

#include "platform/directory_files.h"
#include "platform/file_error.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

// 100-nanosecond ticks since 1601 to nanoseconds since 1970.
std::int64_t nanoseconds(std::int64_t ticks) { return (ticks - 116'444'736'000'000'000LL) * 100; }

// The high half is widened before the shift; high 1 and low 0 give 4294967296.
std::int64_t ticks_of(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Closes the handle on every return path; copying is barred because two owners would close it
// twice.
struct Handle {
  explicit Handle(HANDLE h) : value(h) {}
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE) ::CloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE value;
};

constexpr DWORD not_regular_attributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

// The status of the file at `path`; a symbolic link or other reparse point
// is looked at itself unless `follow`.
std::optional<FileStatus> regular_file_at(const std::wstring& path, bool follow) {
  // Backup semantics lets a directory be opened as well, so that the attribute test below turns it
  // down. Without follow the link itself is opened, and its reparse attribute then gives nullopt.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  // Full sharing keeps this handle from blocking others that read, write or delete the file
  // meanwhile.
  Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                            nullptr));
  if (file.value == INVALID_HANDLE_VALUE) return std::nullopt;
  FILE_BASIC_INFO basic{};
  BY_HANDLE_FILE_INFORMATION info{};
  // Two queries are needed: ChangeTime comes from the first, the file index from the second.
  if (!::GetFileInformationByHandleEx(file.value, FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileInformationByHandle(file.value, &info))
    return std::nullopt;
  if (info.dwFileAttributes & not_regular_attributes) return std::nullopt;
  FileStatus status;
  status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  status.modified_ns = nanoseconds(basic.LastWriteTime.QuadPart);
  status.changed_ns = nanoseconds(basic.ChangeTime.QuadPart);
  status.file_id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return status;
}

// Refers to the walk's directory string but owns its name, so it must not outlive that string.
class FoundEntry final : public DirectoryEntry {
 public:
  FoundEntry(const std::string& directory, std::string name, DWORD attributes)
      : directory_(directory), name_(std::move(name)), attributes_(attributes) {}
  std::string_view name() const override { return name_; }
  bool is_regular_file() const override { return (attributes_ & not_regular_attributes) == 0; }
  bool remove() const override { return ::DeleteFileW(windows::wide(directory_ + name_).c_str()) != 0; }

 private:
  const std::string& directory_;
  std::string name_;
  DWORD attributes_;
};

}  // namespace

OpenDirectory::OpenDirectory(const std::string& directory) : directory_(directory) {
  // Only this query needs "."; directory_ stays empty so that regular_file builds a plain relative
  // name.
  const DWORD attributes = ::GetFileAttributesW(windows::wide(directory.empty() ? "." : directory).c_str());
  open_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

OpenDirectory::~OpenDirectory() = default;

std::optional<FileStatus> OpenDirectory::regular_file(const std::string& name) const {
  // Plain joining: directory_ must be empty or end in a separator, or "pages" and "a.html" become
  // "pagesa.html".
  return regular_file_at(windows::wide(directory_ + name), false);
}

std::int64_t file_clock_now() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  return nanoseconds(ticks_of(now));
}

std::optional<FileStatus> program_file_status() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    // A path that was cut off returns the full buffer size, so only a smaller length is complete;
    // otherwise the buffer doubles, from 260 to 520 at first.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return regular_file_at(path, true);
}

void walk_directory(const std::string& directory, const std::function<void(const DirectoryEntry&)>& on_entry) {
  // Without a closing separator "pages" would give the pattern "pages*", which matches names
  // beside the directory, not in it.
  const std::wstring pattern = windows::wide(directory.empty() ? std::string("*") : directory + "*");
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return;
  // The first entry is already in found when the search opens, so the body runs before
  // FindNextFileW.
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") on_entry(FoundEntry(directory, windows::narrow(name), found.dwFileAttributes));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace platform
