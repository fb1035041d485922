/*
 * Compares the primary language alone, so the regional part of the language identifier does not
 * matter.
 */
#include "platform/windows/user_language.h"

#include <windows.h>

namespace platform::windows {

bool user_reads_japanese() {
  static const bool japanese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
  return japanese;
}

}  // namespace platform::windows
