#pragma once
// Conversion between the program's text (UTF-8 inside) and the system code
// page, which is Windows code page 932 on every platform.

#include <string>
#include <string_view>

namespace platform {

// The ICU name of the system code page: code page 932 as Windows writes it.
inline constexpr const char* system_code_page = "windows-31j";

// UTF-8 to code page 932. A character the code page cannot hold becomes an
// XML numeric character reference ("&#x2212;"), so nothing is lost. Invalid
// UTF-8 in `text` becomes U+FFFD first.
std::string to_system_code_page(std::string_view text);

// Code page 932 to UTF-8. A byte sequence the code page does not define
// becomes U+FFFD.
std::string from_system_code_page(std::string_view bytes);

// UTF-8 to the encoding an XML declaration names ("Shift_JIS", "UTF-8",
// "EUC-JP", ...), as to_system_code_page does. The Shift_JIS family of names
// (names_code_page_932: Shift_JIS, SJIS, MS_Kanji, ...) means code page 932. Throws
// std::invalid_argument for a name the converter does not know.
std::string to_encoding(std::string_view text, std::string_view encoding_name);

}  // namespace platform
