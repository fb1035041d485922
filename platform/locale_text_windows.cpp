#include "platform/locale_text.h"

#include <windows.h>

#include <iostream>

#include "platform/windows/wide_text.h"

namespace platform {
namespace {

// The console `out` shows on, if it is std::cout or std::cerr and that is
// a console rather than a file or a pipe; else null.
HANDLE console_of(const std::ostream& out) {
  DWORD which = 0;
  if (&out == &std::cout) which = STD_OUTPUT_HANDLE;
  else if (&out == &std::cerr) which = STD_ERROR_HANDLE;
  else return nullptr;
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return nullptr;
  return handle;
}

}  // namespace

LocaleText::LocaleText() = default;
LocaleText::~LocaleText() = default;

std::string LocaleText::operator()(std::string_view utf8) const { return std::string(utf8); }

void LocaleText::write(std::ostream& out, std::string_view utf8) const {
  if (const HANDLE console = console_of(out)) {
    // What the stream holds goes first, so that the lines keep their order.
    out.flush();
    const std::wstring wide_text = windows::wide(utf8);
    const wchar_t* next = wide_text.data();
    DWORD left = static_cast<DWORD>(wide_text.size());
    while (left > 0) {
      DWORD written = 0;
      if (!::WriteConsoleW(console, next, left, &written, nullptr) || written == 0) break;
      next += written;
      left -= written;
    }
    if (left == 0) return;
    // The console refused: the rest as bytes, as to a file.
    out << windows::narrow(std::wstring_view(next, left));
    return;
  }
  out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
}

}  // namespace platform
