#pragma once
// The input files of a run, each opened once: the digest of the record of
// the run, the entry list's read (streamed into records, or into the tree)
// and the skeletons' loads all read these open files, so that a file put in
// another's place meanwhile changes nothing of what the run reads.

#include <string>

#include "platform/input_file.h"

namespace generator {

struct RunFiles {
  platform::InputFile list;              // "doc1.xml"
  platform::InputFile index_skeleton;    // "index-skel.xml"
  platform::InputFile content_skeleton;  // "cont-skel2.xml"

  // The three files of `in_dir` (a directory path ending in a separator),
  // opened now; one that cannot be opened says so when it is read.
  static RunFiles open(const std::string& in_dir);

  // FileError naming the first of the open files that changed since it was
  // opened (platform::InputFile::check_unchanged).
  void check_unchanged() const;
};

}  // namespace generator
