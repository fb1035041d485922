#pragma once
// A problem that stops a run, as the value every front end shows: the
// window a box of box_text, folianth-gen a line of command_line_text.

#include <stdexcept>
#include <utility>

#include "platform/diagnostic.h"

namespace generator {

class RunError : public std::runtime_error {
 public:
  // what() is the text of the message box, for a front end that shows only
  // what() of whatever it catches.
  explicit RunError(platform::Diagnostic diagnostic)
      : std::runtime_error(platform::box_text(diagnostic)), diagnostic_(std::move(diagnostic)) {}

  const platform::Diagnostic& diagnostic() const { return diagnostic_; }

 private:
  platform::Diagnostic diagnostic_;
};

// A run given up on a stop request before it finished. What it wrote is
// whole: every page is the old one or the new one.
class RunStopped : public std::runtime_error {
 public:
  RunStopped() : std::runtime_error("the run was stopped before it finished") {}
};

}  // namespace generator
