#pragma once
// The wait cursor over the program's windows for as long as a BusyCursor
// lives, whichever way the work it covers ends.

#include <QApplication>

namespace app {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace app
