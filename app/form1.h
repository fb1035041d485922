#pragma once
// The test bench window: seven buttons over the test bench's actions.

#include <QWidget>

#include "bench/bench_actions.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"

namespace app {

class CommandButton;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // "Process" runs on `module`, the generator window's module, with whatever
  // its last run left there.
  Form1(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace,
        QWidget* parent = nullptr);

 private:
  using Action = void (bench::BenchActions::*)();

  CommandButton* add_button(const char* name, const char* caption, const QRect& place, Action action);
  // Runs `action`; what it throws is shown and the window stays open.
  void run(Action action);

  platform::MessageService* messages_;
  bench::BenchActions bench_;  // holds work_doc, test_doc and xsl_skel
  bool busy_ = false;          // an action is under way
};

}  // namespace app
