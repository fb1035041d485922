#include "app/form1.h"

#include <stdexcept>

#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>

#include "app/twips.h"

namespace app {
namespace {

// Several captions are wider than their buttons at the usual font size; a
// smaller font keeps them readable, and the tooltip shows the whole caption
// where even that does not fit.
bool caption_fits(const QPushButton& button, const QFont& font) {
  const int margins = 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
  return QFontMetricsF(font).horizontalAdvance(button.text()) <= button.width() - margins;
}

void fit_caption(QPushButton& button) {
  QFont font = button.font();
  constexpr qreal smallest_point_size = 6;
  while (font.pointSizeF() > smallest_point_size && !caption_fits(button, font)) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  button.setFont(font);
  if (!caption_fits(button, font)) button.setToolTip(button.text());
}

}  // namespace

Form1::Form1(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace,
             QWidget* parent)
    : QWidget(parent), messages_(&messages), bench_(module, messages, trace) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  resize(twips_size(4680, 5415));

  // In tab order.
  QPushButton* first = add_button("Command1", "Command1", twips_rect(2400, 360, 615, 495), &bench::BenchActions::Command1_Click);
  add_button("Command2", "Command2", twips_rect(1800, 1200, 615, 375), &bench::BenchActions::Command2_Click);
  add_button("Command3", "Command3", twips_rect(3360, 1200, 495, 375), &bench::BenchActions::Command3_Click);
  add_button("loadXML", "loadXML", twips_rect(360, 2160, 855, 495), &bench::BenchActions::loadXML_Click);
  add_button("Process", "Process", twips_rect(1560, 2160, 855, 495), &bench::BenchActions::Process_Click);
  add_button("LoadXSL", "loadXSL", twips_rect(360, 3240, 855, 495), nullptr);
  add_button("applyTest", "apply test", twips_rect(2880, 3240, 1575, 495), &bench::BenchActions::applyTest_Click);
  first->setFocus();
}

QPushButton* Form1::add_button(const char* name, const char* caption, const QRect& place, Action action) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  fit_caption(*button);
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
