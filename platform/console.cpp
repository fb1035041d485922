/*
 * Refuses redrawing for a null, empty or "dumb" type, null first.
 */
#include "platform/console.h"

#include <string_view>

namespace platform {

bool terminal_redraws_in_place(bool terminal, const char* term) {
  return terminal && term && *term && std::string_view(term) != "dumb";
}

}  // namespace platform
