/*
 * Decides file by file whether the last run's output can stay, with must_write as the one test
 * behind the other two methods.
 */
#include "generator/run/rebuild_plan.h"

#include <utility>

namespace generator {

RebuildPlan::RebuildPlan(RunRecord last, std::vector<char> standing)
    : last_(std::move(last)), standing_(std::move(standing)) {}

bool RebuildPlan::must_write(std::size_t position, std::string_view name, const Digest& made_from) const {
  // A page added since the last run lies past the recorded files, so it is written.
  if (position >= last_.files.size() || position >= standing_.size()) return true;
  const FileStamp& recorded = last_.files[position];
  return !standing_[position] || recorded.name != name || recorded.made_from != made_from;
}

const FileStamp* RebuildPlan::kept(std::size_t position, std::string_view name, const Digest& made_from) const {
  // The pointer leads into last_, so it must not outlive the plan.
  return must_write(position, name, made_from) ? nullptr : &last_.files[position];
}

std::vector<char> RebuildPlan::pages_to_write(const std::vector<std::string>& filenames,
                                              const std::vector<Digest>& made_from) const {
  std::vector<char> to_write(filenames.size());
  // Position 0 is index.html, so page 0 is checked against files[1]; made_from needs an element
  // for each filename.
  for (std::size_t i = 0; i < filenames.size(); ++i) to_write[i] = must_write(i + 1, filenames[i], made_from[i]);
  return to_write;
}

}  // namespace generator
