#pragma once
// Runs test code on the user-interface thread from wherever it is called:
// a run calls its progress callback on a thread of its own.

#include <functional>

#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace app_testing {

inline void on_gui_thread(const std::function<void()>& work) {
  QCoreApplication* application = QCoreApplication::instance();
  if (QThread::currentThread() == application->thread()) {
    work();
  } else {
    QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
  }
}

}  // namespace app_testing
