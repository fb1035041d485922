#pragma once
// The skeletons of a run, loaded and checked before anything is written,
// and what the checks had to say that does not stop the run.

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "dom/document.h"
#include "generator/run_files.h"
#include "platform/diagnostic.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"

namespace generator {

class RunInput {
 public:
  RunInput() = default;
  // The content skeleton refers to the object's own message service.
  RunInput(const RunInput&) = delete;
  RunInput& operator=(const RunInput&) = delete;

  // The files the skeletons are loaded from (and the entry list read from).
  RunFiles files;

  // The index skeleton and its single BLOCKQUOTE.
  dom::DocumentPtr index_doc;
  dom::NodePtr blockquote;

 private:
  // A failed load is told by the run's own message, not by the skeleton's
  // box; the pages are built on copies, which show nothing either.
  class Unshown final : public platform::MessageService {
   public:
    void show(const std::string&) override {}
  };
  Unshown unshown_;

 public:
  // The content skeleton, loaded once: every page is built on a copy.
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
};

}  // namespace generator
