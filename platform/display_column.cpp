/*
 * Walks the UTF-8 line character by character, adding up the widths of those before the wanted
 * one.
 */
#include "platform/display_column.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace platform {
namespace {

constexpr int tab_stop = 8;

int width_of(UChar32 c) {
  if (c < 0) return 1;  // a byte that is no UTF-8
  const auto east_asian = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  if (east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH) return 2;
  const auto category = static_cast<UCharCategory>(u_charType(c));
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK) return 0;
  // The soft hyphen is a format character too, but counts one.
  if (category == U_FORMAT_CHAR && c != 0x00ad) return 0;
  if (c >= 0x1160 && c <= 0x11ff) return 0;  // Hangul vowels and final consonants join the syllable before
  return 1;
}

}  // namespace

int display_column(std::string_view line, int character_column) {
  if (character_column < 1) return 0;
  int column = 0;
  int32_t at = 0;
  const auto length = static_cast<int32_t>(line.size());
  for (int i = 1; i < character_column; ++i) {
    if (at >= length) {
      ++column;
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(line.data(), at, length, c);
    // With 3 columns filled a tab adds 5, with 8 filled a full 8.
    if (c == '\t') column += tab_stop - column % tab_stop;
    else column += width_of(c);
  }
  // Columns count from 1: after two wide characters the third stands at 5.
  return column + 1;
}

}  // namespace platform
