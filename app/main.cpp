#include <QApplication>

#include "app/form2.h"
#include "app/qt_message_service.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/heap_tuning.h"

int main(int argc, char** argv) {
  // As in folianth-gen: the run's threads share two heaps instead of keeping
  // one each for what they allocated briefly.
  platform::limit_thread_heaps(2);
  QApplication application(argc, argv);
  platform::StderrTrace trace;
  app::QtMessageService messages;
  generator::Module1 module(messages, trace);
  app::Form2 window(module, messages, trace);
  window.show();
  return application.exec();
}
