#pragma once
// A page for today's web hosts and browsers (folianth-gen --html5): the page
// the skeleton's operations built, then declared UTF-8, its title led by its
// entry's title, and written in UTF-8 after "<!DOCTYPE html>". Hosts that
// label every page "charset=utf-8" then agree with the page, browsers render
// it in standards mode, and tabs, bookmarks and screen readers tell the
// pages apart.

#include <string>
#include <string_view>

#include "dom/document.h"

namespace generator {

// How the pages are written: as the generator has always written them (in
// the system code page), or for today's web.
enum class PageFormat { system_code_page, html5 };

// What stands between an entry's title and the skeleton's in a page's
// title: "open-file — リファレンス マニュアル".
inline constexpr std::string_view title_separator = " — ";

// Makes every charset declaration of `page` (a meta element with a charset
// attribute, or with http-equiv="Content-Type", in any letter case) a
// <meta charset="UTF-8"/> in its place. When the head declares none, one is
// put first in the head, and a head first in the root element when there is
// none.
void declare_utf8(const dom::DocumentPtr& page);

// Leads the text of the head's title element with `entry_title` and
// title_separator: "open-file — リファレンス マニュアル"; the title becomes
// `entry_title` alone when it is empty, and stays as it is when it is led by
// `entry_title` already (or is `entry_title`). A head without a title gets one, at its end.
void lead_title(const dom::DocumentPtr& page, std::string_view entry_title);

// The bytes of a page file: "<!DOCTYPE html>", CR LF, `markup` (UTF-8, as
// the root element serializes), CR LF.
std::string html5_page_bytes(std::string_view markup);

}  // namespace generator
