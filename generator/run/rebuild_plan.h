#pragma once
// Which files of the manual a run writes when the last run into the same
// output directory was built alike (built_alike): a file that still stands
// as that run recorded it, made from what this run would make it from, has
// the bytes this run would write, and is left unread. Every other file is
// written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "generator/run/byte_digest.h"
#include "generator/run/run_record.h"

namespace generator {

class RebuildPlan {
 public:
  // `standing` is standing_files(last, the output directory).
  RebuildPlan(RunRecord last, std::vector<char> standing);

  // Whether this run writes the file `name`, made from `made_from`, which
  // it writes at `position` of its files ("index.html" first, then the
  // pages in order), as the record lists them.
  bool must_write(std::size_t position, std::string_view name, const Digest& made_from) const;

  // The recorded stamp of a file this run does not write (must_write is
  // false): it was found standing as recorded when the plan was made. None
  // for a file the run writes.
  const FileStamp* kept(std::size_t position, std::string_view name, const Digest& made_from) const;

  // must_write for every page, named `filenames` and made from
  // `made_from`, in order: "1" for each page to write.
  std::vector<char> pages_to_write(const std::vector<std::string>& filenames,
                                   const std::vector<Digest>& made_from) const;

 private:
  RunRecord last_;
  std::vector<char> standing_;
};

}  // namespace generator
