/*
 * Runs a window's work in the background under a busy cursor and an input block, and turns what it
 * throws into an outcome that the caller shows afterwards.
 */
#include "app/window_work.h"

#include <stdexcept>

#include "app/background_run.h"
#include "app/busy_cursor.h"
#include "app/input_blocker.h"
#include "app/window_text.h"
#include "generator/messages.h"
#include "generator/run/run_error.h"
#include "platform/file_error.h"

namespace app {

WindowWorkOutcome run_window_work(const std::function<void()>& work, const QWidget* closable) {
  WindowWorkOutcome outcome;
  BusyCursor busy;
  InputBlocker no_input(closable);
  // The handlers go from the particular to the general; std::exception placed first would take
  // every type derived from it, and a stop would be reported as an error.
  try {
    run_in_background(work);
  } catch (const generator::RunStopped&) {
    outcome.stopped = true;
  } catch (const generator::RunError& failure) {
    outcome.error = window_box_text(failure.diagnostic());
  } catch (const platform::FileError& failure) {
    outcome.error = window_box_text(generator::file_failure(generator::Wording::window, failure));
  } catch (const std::exception& failure) {
    outcome.error = failure.what();
  }
  return outcome;
}

}  // namespace app
