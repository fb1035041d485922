#pragma once
// The generator window: an input and an output directory, each picked with a
// drive list and a directory list, and the button that runs the generator.

#include <memory>
#include <stop_token>

#include <QWidget>

#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"

class QCloseEvent;
class QLabel;
class QPushButton;
class QShowEvent;

namespace app {

class DirectoryListBox;
class DriveListBox;
class Form1;

class Form2 : public QWidget {
  Q_OBJECT

 public:
  // `module` is the program's one generator module, shared with the test
  // bench, which writes its dumps to `trace`.
  Form2(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace,
        QWidget* parent = nullptr);
  ~Form2() override;

 protected:
  // Closing during a run stops the run before its next page, then closes the
  // window; nothing else about closing is the window's own.
  void closeEvent(QCloseEvent* event) override;
  // The window takes the keyboard focus when it opens, also where no window
  // manager gives it.
  void showEvent(QShowEvent* event) override;

 private:
  void Drive1_Change();
  void Drive2_Change();
  void Run_Click();

  void open_drive(DriveListBox& drive, DirectoryListBox& dir);
  // Ctrl+Shift+T: the test bench window, one for the program's life.
  void open_test_bench();

  generator::Module1* module_;
  platform::MessageService* messages_;
  platform::DebugTrace* trace_;
  bool running_ = false;
  // The run under way is asked to stop through it, when the window is closed.
  std::stop_source run_stop_;
  bool close_after_run_ = false;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  DriveListBox* Drive1;
  DriveListBox* Drive2;
  DirectoryListBox* Dir1;
  DirectoryListBox* Dir2;
  QPushButton* Run;

  // A window of its own, so the program stays open while either is open.
  std::unique_ptr<Form1> form1_;
};

}  // namespace app
