#pragma once
// The program's message boxes as modal Qt boxes.

#include "platform/message_service.h"

namespace app {

// A modal box over the active window: caption "Folianth", OK button only, no
// icon, the text shown as plain text (parser complaints hold markup).
class QtMessageService final : public platform::MessageService {
 public:
  void show(const std::string& text) override;
};

}  // namespace app
