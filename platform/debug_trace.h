#pragma once
// The development-time diagnostic output: one line per write.

#include <string>
#include <vector>

namespace platform {

class DebugTrace {
 public:
  virtual ~DebugTrace() = default;
  virtual void write(const std::string& line) = 0;
};

// Debug builds write each line to standard error; release builds discard it
// (the caller has computed the value all the same).
class StderrTrace final : public DebugTrace {
 public:
  void write(const std::string& line) override;
};

// Keeps every line, for tests.
class RecordedTrace final : public DebugTrace {
 public:
  void write(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

}  // namespace platform
