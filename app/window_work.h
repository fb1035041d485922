#pragma once
// Work that a window starts (a generator run, a test bench action), done as
// both windows do it: off the user-interface thread, with the wait cursor
// and the program's input dropped, and what it throws turned into the text
// of the window's message box.

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace app {

struct WindowWorkOutcome {
  // The work ended on a stop request (generator::RunStopped).
  bool stopped = false;
  // The message box to show, when the work failed.
  std::optional<std::string> error;
};

// Runs `work` (see run_in_background) and returns how it ended. Meanwhile
// only `closable`, when given, takes its close requests (InputBlocker).
WindowWorkOutcome run_window_work(const std::function<void()>& work, const QWidget* closable = nullptr);

}  // namespace app
