#include "app/background_run.h"

#include <atomic>
#include <exception>
#include <thread>

#include <QEventLoop>
#include <QMetaObject>

namespace app {

void run_in_background(const std::function<void()>& work) {
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  while (!done) {
    loop.exec();
    // Once the application has been told to quit, exec() returns at once;
    // the work is still waited for, since it uses what the caller holds,
    // and what it hands to this thread is still served.
    if (!done) loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace app
