#pragma once
// The debug trace of the command-line front end: the lines are computed by
// the run all the same, but a batch run has no use for them, and the index
// markup of a large manual would bury the messages on standard error.

#include <string>

#include "platform/debug_trace.h"

namespace folianth_gen {

class DiscardingTrace final : public platform::DebugTrace {
 public:
  void write(const std::string&) override {}
};

}  // namespace folianth_gen
