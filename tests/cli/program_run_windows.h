#pragma once
// The Windows side of program_run.h: a child process made with
// CreateProcessW, its standard output and error in files of the scratch
// directory.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/program_outcome.h"
#include "tests/support/temp_dir.h"

namespace cli_testing {

// The child's process handle; null when it could not be made.
using Child = HANDLE;

namespace windows_run {

// `arg` as CreateProcessW's child splits it back out of one command line:
// in quotes, the backslashes before a quote (or before the closing one)
// doubled.
inline std::wstring quoted(const std::wstring& arg) {
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, L'\\');
  return text + L"\"";
}

// A file the child inherits as a standard handle.
inline HANDLE inheritable_file(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A program named without a folder is looked for beside this test program,
// where the build puts every program.
inline std::filesystem::path program_path(const std::string& program) {
  const std::filesystem::path path = std::filesystem::u8path(program);
  if (path.has_parent_path()) return path;
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return std::filesystem::path(self).parent_path() / path;
}

// What a file the child wrote holds, its lines ended as on Linux: a Windows
// program writes CR LF where a Linux one writes LF.
inline std::string lines_of(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

}  // namespace windows_run

// Starts `program` with `args` in the working directory `dir` (this
// process's when empty), its standard output and error going to "stdout"
// and "stderr" in `scratch`.
inline Child start_program(const std::string& program, const std::vector<std::string>& args,
                           const testing_support::TempDir& scratch, const std::filesystem::path& dir = {}) {
  const std::filesystem::path path = windows_run::program_path(program);
  std::wstring command_line = windows_run::quoted(path.wstring());
  for (const auto& arg : args) command_line += L" " + windows_run::quoted(std::filesystem::u8path(arg).wstring());
  const HANDLE out = windows_run::inheritable_file(scratch.file("stdout"));
  const HANDLE err = windows_run::inheritable_file(scratch.file("stderr"));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const bool made = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                    ::CreateProcessW(path.wstring().c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     dir.empty() ? nullptr : dir.wstring().c_str(), &startup, &process);
  // Closed here at once, so that no child started later inherits them.
  if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) ::CloseHandle(err);
  if (!made) return nullptr;
  ::CloseHandle(process.hThread);
  return process.hProcess;
}

// Waits for `child`, started by start_program with `scratch`, to end.
inline Outcome finish_program(Child child, const testing_support::TempDir& scratch) {
  Outcome outcome;
  DWORD status = 0;
  if (child && ::WaitForSingleObject(child, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(child, &status)) {
    outcome.exited = true;
    outcome.status = static_cast<int>(status);
  }
  if (child) ::CloseHandle(child);
  outcome.out = windows_run::lines_of(scratch.read("stdout"));
  outcome.err = windows_run::lines_of(scratch.read("stderr"));
  return outcome;
}

inline Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                           const testing_support::TempDir& scratch) {
  return finish_program(start_program(program, args, scratch), scratch);
}

// Waits for `child` as finish_program does, but ends it first when it has
// not ended within `limit`; `timed_out` tells which.
inline Outcome finish_within(Child child, const testing_support::TempDir& scratch, std::chrono::seconds limit,
                             bool& timed_out) {
  timed_out = child && ::WaitForSingleObject(child, static_cast<DWORD>(limit.count() * 1000)) == WAIT_TIMEOUT;
  if (timed_out) ::TerminateProcess(child, 1);
  Outcome outcome = finish_program(child, scratch);
  if (timed_out) outcome.exited = false;
  return outcome;
}

}  // namespace cli_testing
