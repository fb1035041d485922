#pragma once
// How a run of a program ended, and what it printed.

#include <string>

namespace cli_testing {

struct Outcome {
  bool exited = false;  // false: ended by a signal, killed, or never ran
  int status = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

}  // namespace cli_testing
