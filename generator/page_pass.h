#pragma once
// The state of one page pass of Module1, private to the generator.

#include <memory>
#include <string>
#include <vector>

#include "generator/module1.h"
#include "generator/title_index.h"
#include "platform/text_file.h"
#include "skeleton/xml_skelton.h"

namespace generator {

struct Module1::PagePass {
  TitleIndex titles;
  std::vector<UnmatchedReference> unmatched;
  // The content skeleton as loaded for the first page; every page is built
  // on a copy of it.
  std::unique_ptr<skeleton::xml_skelton> page_skeleton;

  // Builds the page of `entry` into `page` and writes it to `path` (what is
  // known of that file beforehand in `target`); the
  // see-also references that match no title are added to `unmatched`. Once
  // the pass's skeleton is loaded, several pages can be made at once.
  static void make_page(Module1& module, skeleton::xml_skelton& page, const dom::NodePtr& entry,
                        const std::string& path, platform::PriorFile target,
                        std::vector<UnmatchedReference>& unmatched);
  // Gives `page` the content skeleton: a copy of the pass's (loaded first if
  // need be), or the file itself outside a pass. False after the message.
  static bool load_skeleton(Module1& module, skeleton::xml_skelton& page);
};

// Makes `pass` the module's current page pass for one scope, also when a
// page fails.
class Module1::ActivePagePass {
 public:
  ActivePagePass(Module1& module, PagePass& pass) : module_(module) { module_.page_pass_ = &pass; }
  ~ActivePagePass() { module_.page_pass_ = nullptr; }
  ActivePagePass(const ActivePagePass&) = delete;
  ActivePagePass& operator=(const ActivePagePass&) = delete;

 private:
  Module1& module_;
};

}  // namespace generator
