#pragma once
// The names of the Shift_JIS family that stand for code page 932, in which
// pages are written: one table for reading a file that declares one and for
// telling whether a page's declaration names the code page it is in.

#include <string_view>

namespace platform {

// The labels web browsers know for code page 932, in lower case.
inline constexpr std::string_view code_page_932_labels[] = {
    "csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j", "x-sjis",
};

// True for one of code_page_932_labels, in any letter case, blanks around
// it left aside: a page that declares it is read by browsers as code page 932.
bool is_code_page_932_label(std::string_view name);

// True for a name a declaration may give to code page 932 and that is read
// as code page 932: the labels, and "cp932" as Windows names it (in any
// letter case).
bool names_code_page_932(std::string_view name);

}  // namespace platform
