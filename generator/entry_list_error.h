#pragma once
// The entry list could not be loaded. what() is the run's own text,
// "can't open " + the full path; the parser's complaint comes with it for a
// front end that can show more than one line.

#include <stdexcept>
#include <string>
#include <utility>

#include "dom/document.h"

namespace generator {

class EntryListError : public std::runtime_error {
 public:
  EntryListError(const std::string& path, dom::ParseError parse_error)
      : std::runtime_error("can't open " + path), parse_error_(std::move(parse_error)) {}

  // Why the load failed: the parser's reason and, where it has one, the
  // line and the position in it (0 when the file could not be read at all).
  const dom::ParseError& parse_error() const { return parse_error_; }

 private:
  dom::ParseError parse_error_;
};

}  // namespace generator
