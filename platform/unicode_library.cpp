/*
 * Has ICU report its version and write it as dotted text into a buffer of ICU's own maximum
 * length.
 */
#include "platform/unicode_library.h"

#include <unicode/uversion.h>

namespace platform {

std::string unicode_library_version() {
  UVersionInfo version;
  u_getVersion(version);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return std::string("ICU ") + text;
}

}  // namespace platform
