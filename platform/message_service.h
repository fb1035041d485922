#pragma once
// Message boxes: OK button only, no icon, caption "Folianth". The core calls
// this service; the window program shows a real box, the command-line front
// end writes to standard error, and tests record.

#include <string>
#include <vector>

namespace platform {

inline constexpr const char* application_title = "Folianth";

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows `text` and returns when the user has closed the box. A CR alone in
  // the text is a line break.
  virtual void show(const std::string& text) = 0;
};

// Writes each message to standard error, CRs shown as line breaks.
class StderrMessages final : public MessageService {
 public:
  void show(const std::string& text) override;
};

// Keeps every message, for tests.
class RecordedMessages final : public MessageService {
 public:
  void show(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

}  // namespace platform
