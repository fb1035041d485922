#pragma once
// A problem found in a file, as a value, and the two ways the programs show
// one: a line for the command line in the form compilers use, so that
// editors and CI can jump to the place, and the text of a message box.
// Nothing else puts a file, a line and a column together into text.

#include <string>

namespace platform {

enum class Severity { error, warning };

struct Diagnostic {
  Severity severity = Severity::error;
  std::string path;   // the file as the user named it; empty when none
  int line = 0;       // from 1; 0 when unknown
  int column = 0;     // from 1; 0 when unknown, and unused without a line
  std::string text;   // the system's own message
  std::string cause;  // why: the parser's or the system's reason; may be empty
  int system_error = 0;  // the errno value whose text the cause is; 0 when none
  bool operator==(const Diagnostic&) const = default;
};

// "PATH:LINE:COL", "PATH:LINE" or "PATH", as much of the place as is known;
// empty without a path.
std::string place_text(const Diagnostic& diagnostic);

// One line, no line end: "PATH:LINE:COL: error: TEXT: CAUSE" (or
// "warning:"), the place cut to what is known, ": CAUSE" left out when there
// is none, and "PATH:" left out without a path. Line breaks inside the text
// or the cause become blanks, so that the line stays one line.
std::string command_line_text(const Diagnostic& diagnostic);

// The text of a message box: the message exactly as it stands, then, after a
// CR (the line break of a box), the place and the cause ("PATH:LINE:COL:
// CAUSE"); the message alone when neither is known.
std::string box_text(const Diagnostic& diagnostic);

}  // namespace platform
