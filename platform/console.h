#pragma once
// Whether standard error shows a line redrawn in place ("\r") as one line,
// as the progress of a long run is drawn.

namespace platform {

// On Windows: standard error is a console, not a file or a pipe. Elsewhere:
// standard error is a terminal and terminal_redraws_in_place says yes for
// its type (TERM).
bool standard_error_redraws_in_place();

// A terminal (`terminal`) whose type (`term`, TERM; may be null) is known
// and not "dumb". A dumb terminal, an editor's compilation buffer say, shows
// every redraw as a line of its own.
bool terminal_redraws_in_place(bool terminal, const char* term);

}  // namespace platform
