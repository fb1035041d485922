/*
 * Prepares libxml2, then joins its name to the version it reports.
 */
#include "dom/library_version.h"

#include <libxml/parser.h>

#include "dom/detail/libxml_support.h"

namespace dom {

std::string parser_library_version() {
  prepare_libxml();
  return std::string("libxml2 ") + xmlParserVersion;
}

}  // namespace dom
