#include "app/form1.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QFontInfo>
#include <QFontMetricsF>

#include "app/command_button.h"
#include "app/twips.h"
#include "app/window_text.h"
#include "app/window_work.h"
#include "generator/messages.h"
#include "generator/run/run_error.h"
#include "platform/diagnostic.h"
#include "platform/text_file.h"

namespace app {
namespace {

// The captions are wide for their buttons: "Command3" has 33 pixels. One
// font serves them all, the window's family at the largest size (not above
// the window's own) at which every caption fits whole, narrowed where that
// gives a larger size.
bool captions_fit(const std::vector<CommandButton*>& buttons, const QFont& font) {
  const QFontMetricsF metrics(font);
  for (const CommandButton* button : buttons) {
    const QRect room = button->caption_rect();
    // A pixel of air on either side of the caption.
    if (metrics.horizontalAdvance(button->text()) > room.width() - 2 || metrics.height() > room.height()) return false;
  }
  return true;
}

QFont caption_font(const QFont& window_font, const std::vector<CommandButton*>& buttons) {
  constexpr int smallest_pixel_size = 5;
  QFont best = window_font;
  int best_size = 0;
  for (const int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    QFont font = window_font;
    font.setStretch(stretch);
    for (int size = QFontInfo(window_font).pixelSize(); size > best_size && size >= smallest_pixel_size; --size) {
      font.setPixelSize(size);
      if (captions_fit(buttons, font)) {
        best = font;
        best_size = size;
        break;
      }
    }
  }
  return best;
}

}  // namespace

Form1::Form1(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace,
             QWidget* parent)
    : QWidget(parent), messages_(&messages), bench_(module, messages, trace) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  resize(twips_size(4680, 5415));
  setMinimumSize(size());

  // In tab order.
  std::vector<CommandButton*> buttons = {
      add_button("Command1", "Command1", twips_rect(2400, 360, 615, 495), &bench::BenchActions::Command1_Click),
      add_button("Command2", "Command2", twips_rect(1800, 1200, 615, 375), &bench::BenchActions::Command2_Click),
      add_button("Command3", "Command3", twips_rect(3360, 1200, 495, 375), &bench::BenchActions::Command3_Click),
      add_button("loadXML", "loadXML", twips_rect(360, 2160, 855, 495), &bench::BenchActions::loadXML_Click),
      add_button("Process", "Process", twips_rect(1560, 2160, 855, 495), &bench::BenchActions::Process_Click),
      add_button("LoadXSL", "loadXSL", twips_rect(360, 3240, 855, 495), nullptr),
      add_button("applyTest", "apply test", twips_rect(2880, 3240, 1575, 495), &bench::BenchActions::applyTest_Click),
  };
  setFont(caption_font(font(), buttons));
  buttons.front()->setFocus();
}

CommandButton* Form1::add_button(const char* name, const char* caption, const QRect& place, Action action) {
  auto* button = new CommandButton(QString::fromLatin1(caption), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  if (action != nullptr) {
    connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
  }
  return button;
}

void Form1::run(Action action) {
  if (busy_) return;
  WindowWorkOutcome outcome;
  {
    // As a run of the generator window: nothing else can then use the
    // generator module while "Process" works on it.
    busy_ = true;
    outcome = run_window_work([this, action] { (bench_.*action)(); });
    busy_ = false;
  }
  if (outcome.error) messages_->show(*outcome.error);
}

}  // namespace app
