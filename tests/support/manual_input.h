#pragma once
// An input directory for a run of the generator, and the texts that tests
// expect of it with the directories named in them.

#include <string>
#include <string_view>
#include <utility>

#include "tests/support/temp_dir.h"

namespace testing_support {

// The index skeleton of the small example manual: one empty BLOCKQUOTE.
inline const std::string index_skeleton = "<html><body><BLOCKQUOTE/></body></html>";
// The content skeleton of the small example manual: every placeholder once.
inline const std::string content_skeleton =
    "<html><body><h1><mokuji/></h1><rarguments/><rdescription/><rfile/><p><link/></p></body></html>";

// A fresh input directory holding "index-skel.xml" and "cont-skel2.xml";
// a test writes "doc1.xml", and its own skeletons over these where it needs
// others.
class InputDir : public TempDir {
 public:
  explicit InputDir(std::string_view content = content_skeleton, std::string_view index = index_skeleton) {
    write("index-skel.xml", index);
    write("cont-skel2.xml", content);
  }
};

// `text` with every `mark` replaced by `by`.
inline std::string replaced(std::string text, std::string_view mark, std::string_view by) {
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
  return text;
}

// `text` with "{in}" and "{out}" replaced by the input and the output
// directory as directory paths (TempDir::dir()).
inline std::string with_dirs(std::string text, std::string_view in_dir, std::string_view out_dir = {}) {
  return replaced(replaced(std::move(text), "{in}", in_dir), "{out}", out_dir);
}

}  // namespace testing_support
