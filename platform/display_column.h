#pragma once
// Columns as compilers count them for editors: in display columns, a wide
// or fullwidth character counting two, a combining mark or a format
// character none, and a tab moving to the next multiple of eight, so that an
// editor that jumps to "LINE:COL" lands on the character meant also in a
// line of Japanese.

#include <string_view>

namespace platform {

// The display column (from 1) of the character at `character_column` (from
// 1) of `line`, which is UTF-8; characters past the end of `line` count one
// each. 0 for a character column below 1.
int display_column(std::string_view line, int character_column);

}  // namespace platform
