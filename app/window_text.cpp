/*
 * Puts the system's error reasons into Japanese before platform::box_text lays out the box, by
 * swapping texts inside a finished diagnostic or by building a new one from an errno value.
 */
#include "app/window_text.h"

#include "platform/file_error.h"
#include "platform/japanese_error_text.h"

namespace app {
namespace {

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop: "a"
  // to "aa" in "aa" gives "aaaa" after two steps.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string window_box_text(platform::Diagnostic diagnostic) {
  if (diagnostic.system_error != 0) {
    // The reason was put into words under the process's locale, as
    // error_text puts it now.
    const std::string system_text = platform::error_text(diagnostic.system_error);
    const std::string japanese = platform::japanese_error_text(diagnostic.system_error);
    replace_all(diagnostic.text, system_text, japanese);
    replace_all(diagnostic.cause, system_text, japanese);
  }
  return platform::box_text(diagnostic);
}

std::string unreadable_directory_text(const std::string& dir, int error) {
  platform::Diagnostic diagnostic;
  diagnostic.path = dir;
  diagnostic.text = "ディレクトリを読み込めません";
  diagnostic.cause = platform::japanese_error_text(error);
  return platform::box_text(diagnostic);
}

}  // namespace app
