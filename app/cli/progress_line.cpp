/*
 * Keeps one progress line up to date: update returns to its start with "\r" and rewrites it, and
 * end closes it with a newline.
 */
#include "app/cli/cli_messages.h"
#include "app/cli/progress_line.h"

#include <string>
#include <string_view>

#include "generator/messages.h"

namespace folianth_gen {

void ProgressLine::update(std::size_t written, std::size_t total) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // After the first drawing, a call 60 ms after the last one is dropped unless it is the final
  // page.
  if (drawn_ && written < total && now - last_drawn_ < std::chrono::milliseconds(100)) return;
  // One write a line: standard error is unbuffered.
  std::string line = "\r" + pages_being_written(written, total);
  if (text_) text_->write(*out_, line);
  else out_->write(line.data(), static_cast<std::streamsize>(line.size()));
  out_->flush();
  drawn_ = true;
  last_drawn_ = now;
}

void ProgressLine::end() {
  if (!drawn_) return;
  *out_ << '\n';
  out_->flush();
  drawn_ = false;
}

}  // namespace folianth_gen
