#include <QApplication>

#include "app/form2.h"
#include "app/qt_message_service.h"
#include "generator/module1.h"
#include "platform/debug_trace.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::StderrTrace trace;
  app::QtMessageService messages;
  generator::Module1 module(messages, trace);
  app::Form2 window(module, messages, trace);
  window.show();
  return application.exec();
}
