#pragma once
// The state of one page pass of Module1, private to the generator.

#include <vector>

#include "generator/module1.h"
#include "generator/title_index.h"

namespace generator {

struct Module1::PagePass {
  TitleIndex titles;
  std::vector<UnmatchedReference> unmatched;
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
