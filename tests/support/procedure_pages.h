#pragma once
// Entry pages as the generator's own procedure builds them: for each page a
// fresh load of the content skeleton, then one skeleton operation after the
// other, each finding its placeholder in the page's tree as it stands at its
// turn, then save. The generator's faster ways (the skeleton's markup cut
// once, the entry list read into records) are held to these bytes.

#include <map>
#include <string>
#include <vector>

#include "dom/document.h"
#include "generator/entries/page_names.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class ProcedurePages {
 public:
  // Reads the entry list `list_path` and gives its entries their file names
  // ("a001.html", ...) as the numbering does. `loaded()` is false when the
  // list does not load.
  explicit ProcedurePages(const std::string& list_path) {
    list_->async = false;
    if (!list_->load(list_path) || !list_->documentElement()) return;
    root_ = list_->documentElement();
    const dom::ChildList entries = root_->childNodes();
    for (std::size_t i = 0; i < entries.length(); ++i) {
      dom::NodePtr attribute = list_->createAttribute("filename");
      attribute->setNodeValue(generator::entry_file_name(i + 1));
      entries.item(i)->attributes().setNamedItem(attribute);
    }
  }
  bool loaded() const { return root_ != nullptr; }

  // Every page, by file name, built on `skeleton_path`.
  std::map<std::string, std::string> pages(const std::string& skeleton_path) const {
    std::map<std::string, std::string> built;
    const dom::ChildList entries = root_->childNodes();
    for (std::size_t i = 0; i < entries.length(); ++i)
      built[generator::entry_file_name(i + 1)] = page_of(entries.item(i), skeleton_path);
    return built;
  }

  // The page of `entry`, written by the skeleton's save and read back.
  std::string page_of(const dom::NodePtr& entry, const std::string& skeleton_path) const {
    skeleton::xml_skelton page(silent_);
    page.load(skeleton_path);
    std::vector<std::string> links;
    const dom::ChildList children = entry->childNodes();
    const std::size_t count = children.length();
    for (std::size_t i = 0; i < count; ++i) {
      const dom::NodePtr child = children.item(i);
      const std::string name = child->nodeName();
      if (name == "title") {
        page.replace_emptag_to_text("mokuji", child->text());
      } else if (name == "arguments") {
        page.replace_element("rarguments", "pre", child->text());
      } else if (name == "description") {
        page.replace_element("rdescription", "pre", child->text());
      } else if (name == "file") {
        page.replace_element("rfile", "pre", child->text());
      } else if (name == "seealso") {
        // A reference that matches no title gets no target of its own.
        std::string filename;
        lookup_filename(child->text(), filename);
        links.push_back(child->text());
        links.push_back(filename);
      }
    }
    page.add_links(links);
    page.save(scratch_.file("page.html"));
    return scratch_.read("page.html");
  }

 private:
  void lookup_filename(const std::string& title, std::string& filename) const {
    const dom::ChildList entries = root_->childNodes();
    for (std::size_t i = 0; i < entries.length(); ++i) {
      const dom::NodePtr entry = entries.item(i);
      const dom::NodePtr attribute = entry->attributes().getNamedItem("filename");
      if (entry->childNodes().item(0)->text() == title) {
        filename = attribute->nodeValue();
        return;
      }
    }
  }

  class Silent final : public platform::MessageService {
   public:
    void show(const std::string&) override {}
  };
  mutable Silent silent_;
  dom::DocumentPtr list_ = dom::Document::create();
  dom::NodePtr root_;
  TempDir scratch_;
};

}  // namespace testing_support
