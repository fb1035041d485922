#pragma once
// Skeletons for runs of folianth-gen that declare the code page the pages
// are written in and the language of the pages, so that a run over them has
// nothing of its own to warn of.

#include <string>

namespace cli_testing {

inline const std::string declared_head = "<head><meta charset=\"Shift_JIS\"/></head>";
inline const std::string declared_index_skeleton = "<html lang=\"ja\">" + declared_head + "<body><BLOCKQUOTE/></body></html>";
inline const std::string declared_content_skeleton =
    "<html lang=\"ja\">" + declared_head + "<body><h1><mokuji/></h1><p><link/></p></body></html>";

}  // namespace cli_testing
