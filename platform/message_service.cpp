#include "platform/message_service.h"

#include <iostream>

namespace platform {

void StderrMessages::show(const std::string& text) {
  std::string shown;
  shown.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      shown += text[i];
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      shown += '\n';  // a CR alone breaks the line; in CR LF the LF does
    }
  }
  shown += '\n';
  std::cerr << shown << std::flush;
}

}  // namespace platform
