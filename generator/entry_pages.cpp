// The page pass: one page per entry, built from a fresh copy of the content
// skeleton, with the see-also references looked up among the titles of
// list_doc.

#include <stdexcept>

#include "generator/module1.h"
#include "generator/page_pass.h"
#include "generator/title_index.h"
#include "platform/directory_path.h"
#include "skeleton/xml_skelton.h"

namespace generator {
namespace {

std::string file_name_of(const std::string& path) {
  const std::size_t separator = path.rfind(platform::path_separator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

void Module1::write_entry_pages(const dom::NodePtr& root, std::size_t count, ManualReport& report) {
  // The titles are indexed once per pass; list_doc is only read while the
  // pages are built, so the index stays true to it.
  PagePass pass{TitleIndex(list_doc ? list_doc->documentElement() : nullptr), {}};
  ActivePagePass active(*this, pass);
  dom::ChildList entries = root->childNodes();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    make_entry_page(entry, out_dir + entry_filename(entry));
  }
  report.unmatched = std::move(pass.unmatched);
}

void Module1::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  skeleton::xml_skelton page(*messages_);
  const std::string skeleton_path = in_dir + "cont-skel2.xml";
  if (!page.load(skeleton_path))
    throw std::runtime_error(file_name_of(path) + " を書き出せません: " + skeleton_path + " をロードできませんでした");

  std::vector<std::string> links;
  dom::ChildList children = entry->childNodes();
  const std::size_t count = children.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = children.item(i);
    const std::string& name = child->nodeName();
    if (name == "title") {
      page.replace_emptag_to_text("mokuji", child->text());
    } else if (name == "arguments") {
      page.replace_element("rarguments", "pre", child->text());
    } else if (name == "description") {
      page.replace_element("rdescription", "pre", child->text());
    } else if (name == "file") {
      page.replace_element("rfile", "pre", child->text());
    } else if (name == "seealso") {
      // Each reference is looked up on its own: one that matches nothing
      // gets no target, never the one found for an earlier reference.
      const std::string reference = child->text();
      std::string filename;
      if (!lookup_filename(reference, filename) && page_pass_)
        page_pass_->unmatched.push_back({child->sourceLine(), reference, file_name_of(path)});
      links.push_back(reference);
      links.push_back(filename);
    }
  }
  page.add_links(links);
  page.save(path);
}

bool Module1::lookup_filename(std::string_view title, std::string& filename) const {
  if (page_pass_) {
    dom::NodePtr entry = page_pass_->titles.find(std::string(title));
    if (!entry) return false;
    filename = entry_filename(entry);
    return true;
  }
  dom::NodePtr root = list_doc ? list_doc->documentElement() : nullptr;
  if (!root) return false;
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    if (is_entry(entry) && entry_title(entry) == title) {
      filename = entry_filename(entry);
      return true;
    }
  }
  return false;
}

}  // namespace generator
