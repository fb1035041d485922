#pragma once
// The progress of a long run on a terminal: one line, redrawn in place,
// "ページを書き出しています 1234/100000".

#include <chrono>
#include <cstddef>
#include <ostream>

#include "platform/locale_text.h"

namespace folianth_gen {

class ProgressLine {
 public:
  // Draws on `out` only when `shown` (for standard error,
  // platform::standard_error_redraws_in_place): a line redrawn with "\r"
  // means nothing in a file or a pipe.
  ProgressLine(std::ostream& out, bool shown) : out_(&out), shown_(shown) {}
  // The same, the line converted by `text` (LocaleText) into the locale's
  // character set; `text` must outlive the line.
  ProgressLine(std::ostream& out, const platform::LocaleText& text, bool shown) : out_(&out), text_(&text), shown_(shown) {}

  // Redraws the line with the pages written so far, at most every tenth of
  // a second, and always for the first and the last page.
  void update(std::size_t written, std::size_t total);
  // Ends the line, if one was drawn, so that what follows starts on a line
  // of its own.
  void end();

 private:
  std::ostream* out_;
  const platform::LocaleText* text_ = nullptr;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_drawn_{};
};

}  // namespace folianth_gen
