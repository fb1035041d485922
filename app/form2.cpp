#include "app/form2.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>

#include "app/command_button.h"
#include "app/directory_list_box.h"
#include "app/drive_list_box.h"
#include "app/form1.h"
#include "app/twips.h"
#include "app/window_text.h"
#include "app/window_work.h"
#include "generator/messages.h"
#include "generator/run/run_error.h"
#include "platform/diagnostic.h"

namespace app {
namespace {

QLabel* make_label(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);
  return label;
}

// Disables `controls` for as long as it lives and gives the focus back to
// the one that had it, which disabling took it from.
class DisabledControls {
 public:
  explicit DisabledControls(std::initializer_list<QWidget*> controls)
      : controls_(controls), focused_(QApplication::focusWidget()) {
    for (QWidget* control : controls_) control->setEnabled(false);
  }
  ~DisabledControls() {
    for (QWidget* control : controls_) control->setEnabled(true);
    if (focused_ && focused_->isEnabled() && focused_->isVisible()) focused_->setFocus(Qt::OtherFocusReason);
  }
  DisabledControls(const DisabledControls&) = delete;
  DisabledControls& operator=(const DisabledControls&) = delete;

 private:
  std::vector<QWidget*> controls_;
  QPointer<QWidget> focused_;
};

}  // namespace

Form2::Form2(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace,
             QWidget* parent)
    : QWidget(parent), module_(&module), messages_(&messages), trace_(&trace) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QString::fromUtf8(platform::application_title));
  resize(twips_size(6450, 3930));
  // Smaller, and 「実行」 would be cut off.
  setMinimumSize(size());

  // Made in focus order; the labels take no focus.
  Run = new CommandButton(QStringLiteral("実行"), this);
  Run->setObjectName(QStringLiteral("Run"));
  Run->setGeometry(twips_rect(1680, 3360, 975, 375));

  Dir1 = new DirectoryListBox(messages, this);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  Dir1->setGeometry(twips_rect(120, 960, 2775, 2190));

  Dir2 = new DirectoryListBox(messages, this);
  Dir2->setObjectName(QStringLiteral("Dir2"));
  Dir2->setGeometry(twips_rect(3240, 960, 2895, 2190));

  Drive1 = new DriveListBox(this);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  Drive1->setGeometry(twips_rect(120, 600, 2775, 300));

  Drive2 = new DriveListBox(this);
  Drive2->setObjectName(QStringLiteral("Drive2"));
  Drive2->setGeometry(twips_rect(3240, 600, 2895, 300));

  Label1 = make_label(this, "Label1", QStringLiteral("入力ディレクトリ"), twips_rect(240, 240, 1455, 255));
  Label2 = make_label(this, "Label2", QStringLiteral("出力ディレクトリ"), twips_rect(3480, 240, 1695, 255));
  Label3 = make_label(this, "Label3", QString(), twips_rect(3360, 3480, 1575, 255));

  setTabOrder(Run, Dir1);
  setTabOrder(Dir1, Dir2);
  setTabOrder(Dir2, Drive1);
  setTabOrder(Drive1, Drive2);
  Run->setFocus();

  Dir1->set_path(QDir::currentPath());
  Dir2->set_path(QDir::currentPath());

  connect(Drive1, &QComboBox::currentIndexChanged, this, &Form2::Drive1_Change);
  connect(Drive2, &QComboBox::currentIndexChanged, this, &Form2::Drive2_Change);
  connect(Run, &QPushButton::clicked, this, &Form2::Run_Click);

  auto* bench_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
  connect(bench_shortcut, &QShortcut::activated, this, &Form2::open_test_bench);
}

Form2::~Form2() = default;

void Form2::Drive1_Change() { open_drive(*Drive1, *Dir1); }

void Form2::Drive2_Change() { open_drive(*Drive2, *Dir2); }

void Form2::Run_Click() {
  // A press delivered while a run works (the button is disabled then, but
  // the call may come from elsewhere) starts nothing.
  if (running_) return;
  const std::string input_dir = Dir1->path().toStdString();
  const std::string output_dir = Dir2->path().toStdString();
  std::optional<generator::ManualReport> report;
  WindowWorkOutcome outcome;
  {
    running_ = true;
    run_stop_ = std::stop_source();
    // What the user does during the run is dropped, not kept for
    // afterwards; closing this window is the one request that is not.
    // Label3 keeps what the last run left there.
    DisabledControls disabled{Run, Dir1, Dir2, Drive1, Drive2};
    // Another run writing into the output directory holds this one back;
    // the status says so until this one can start, and is empty while it
    // writes.
    generator::RunOptions options;
    // A run reads the entry list without its tree; the test bench has the
    // tree made when it asks for it.
    options.keep_entry_list = false;
    options.on_waiting_for_output_directory = [this, output_dir] {
      QMetaObject::invokeMethod(
          Label3,
          [this, output_dir] {
            Label3->setText(QString::fromStdString(generator::waiting_status()));
            Label3->setToolTip(QString::fromStdString(generator::waiting_status_detail(output_dir)));
          },
          Qt::QueuedConnection);
    };
    options.on_done_waiting_for_output_directory = [this] {
      QMetaObject::invokeMethod(
          Label3,
          [this] {
            Label3->setText(QString());
            Label3->setToolTip(QString());
          },
          Qt::QueuedConnection);
    };
    outcome =
        run_window_work([&] { report = module_->run(input_dir, output_dir, options, run_stop_.get_token()); }, this);
    running_ = false;
  }
  Label3->setToolTip(QString());
  if (outcome.error) messages_->show(*outcome.error);
  if (close_after_run_) {
    close_after_run_ = false;
    trace_->write(outcome.stopped ? "Form2: the run stopped; the window closes"
                                  : "Form2: the run had finished; the window closes");
    close();
    return;
  }
  // "完了" only when the files are there; a run that wrote nothing says nothing.
  Label3->setText(report && report->written ? QStringLiteral("完了") : QString());
}

void Form2::closeEvent(QCloseEvent* event) {
  if (!running_) {
    QWidget::closeEvent(event);
    return;
  }
  // The window goes once the run has stopped, so that what the run uses
  // outlives it; no second run can start meanwhile, Run being disabled.
  event->ignore();
  if (close_after_run_) return;
  close_after_run_ = true;
  trace_->write("Form2: closed during a run; the run stops before its next page");
  run_stop_.request_stop();
}

void Form2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) activateWindow();
}

void Form2::open_drive(DriveListBox& drive, DirectoryListBox& dir) {
  try {
    dir.set_path(drive.start_directory());
  } catch (const std::exception& error) {
    // The list still shows its directory; the drive box follows it back.
    drive.show_drive_of(dir.path());
    messages_->show(error.what());
  }
}

void Form2::open_test_bench() {
  if (!form1_) form1_ = std::make_unique<Form1>(*module_, *messages_, *trace_);
  form1_->show();
  form1_->raise();
  form1_->activateWindow();
}

}  // namespace app
