/*
 * Opens a run's three inputs by fixed names and can later check those same open files for changes.
 */
#include "generator/run/run_files.h"

namespace generator {

RunFiles RunFiles::open(const std::string& in_dir) {
  // The names are simply appended: "in" without its separator would give "indoc1.xml".
  return {platform::InputFile::open(in_dir + "doc1.xml"), platform::InputFile::open(in_dir + "index-skel.xml"),
          platform::InputFile::open(in_dir + "cont-skel2.xml")};
}

void RunFiles::check_unchanged() const {
  for (const platform::InputFile* file : {&list, &index_skeleton, &content_skeleton}) {
    if (file->is_open()) file->check_unchanged();
  }
}

}  // namespace generator
