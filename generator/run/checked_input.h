#pragma once
// What a run has checked before anything is written: the input files it
// opened, the skeletons loaded from them, and what the checks had to say
// that does not stop the run. The entry list is read from its file apart.

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "dom/document.h"
#include "generator/run/output_names.h"
#include "generator/run/run_files.h"
#include "platform/diagnostic.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"

namespace generator {

class CheckedInput {
 public:
  CheckedInput() = default;
  // The content skeleton refers to the object's own message service.
  CheckedInput(const CheckedInput&) = delete;
  CheckedInput& operator=(const CheckedInput&) = delete;

  // The files the skeletons are loaded from (and the entry list read from).
  RunFiles files;

  // The index skeleton and its single BLOCKQUOTE.
  dom::DocumentPtr index_doc;
  dom::NodePtr blockquote;

 private:
  // A failed load is told by the run's own message, not by the skeleton's
  // box; pages built on copies of its tree show nothing either.
  class Unshown final : public platform::MessageService {
   public:
    void show(const std::string&) override {}
  };
  Unshown unshown_;

 public:
  // The content skeleton, loaded once: the pages are cut from its markup,
  // or built each on a copy of its tree where it cannot be cut
  // (run_paths.h).
  skeleton::xml_skelton content{unshown_};

  // Warnings about the index skeleton, and those about the content
  // skeleton that stand whatever its pages do.
  std::vector<platform::Diagnostic> skeleton_warnings;
  std::vector<platform::Diagnostic> content_skeleton_warnings;
  // The placeholders the content skeleton holds more than once, with the
  // lines of their elements: warned about only when a page is left with one
  // unfilled because of it.
  struct RepeatedPlaceholder {
    std::size_t placeholder;  // index into content_placeholders
    std::vector<int> lines;
  };
  std::vector<RepeatedPlaceholder> repeated_placeholders;

  // Asks the run to stop before its next page (Module1::run).
  std::stop_token stop;

  // The output directory as the run listed it before it wrote anything,
  // under its lock; none where each step lists it for itself.
  const OutputNames* output_names = nullptr;
};

}  // namespace generator
