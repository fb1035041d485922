#include "app/form1.h"

#include <stdexcept>

#include <QPushButton>

#include "app/twips.h"

namespace app {

Form1::Form1(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace,
             QWidget* parent)
    : QWidget(parent), messages_(&messages), bench_(module, messages, trace) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  resize(twips_size(4680, 5415));

  // In tab order.
  QPushButton* first = add_button("Command1", "Command1", twips_rect(2400, 360, 615, 495), &bench::TestBench::Command1_Click);
  add_button("Command2", "Command2", twips_rect(1800, 1200, 615, 375), &bench::TestBench::Command2_Click);
  add_button("Command3", "Command3", twips_rect(3360, 1200, 495, 375), &bench::TestBench::Command3_Click);
  add_button("loadXML", "loadXML", twips_rect(360, 2160, 855, 495), &bench::TestBench::loadXML_Click);
  add_button("Process", "Process", twips_rect(1560, 2160, 855, 495), &bench::TestBench::Process_Click);
  add_button("LoadXSL", "loadXSL", twips_rect(360, 3240, 855, 495), nullptr);
  add_button("applyTest", "apply test", twips_rect(2880, 3240, 1575, 495), &bench::TestBench::applyTest_Click);
  first->setFocus();
}

QPushButton* Form1::add_button(const char* name, const char* caption, const QRect& place, Action action) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  if (action != nullptr) {
    connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
  }
  return button;
}

void Form1::run(Action action) {
  try {
    (bench_.*action)();
  } catch (const std::exception& error) {
    messages_->show(error.what());
  }
}

}  // namespace app
