// The page pass: one page per entry, built from a fresh copy of the content
// skeleton, with the see-also references looked up among the titles of
// list_doc. The pages are made on several threads; everything they share
// (list_doc, the title index, the parsed skeleton) is only read meanwhile.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/module1.h"
#include "generator/page_pass.h"
#include "generator/page_workers.h"
#include "generator/title_index.h"
#include "platform/directory_listing.h"
#include "platform/directory_path.h"
#include "skeleton/xml_skelton.h"

namespace generator {
namespace {

std::string file_name_of(const std::string& path) {
  const std::size_t separator = path.rfind(platform::path_separator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::runtime_error skeleton_failure(const std::string& page_path, const std::string& skeleton_path) {
  return std::runtime_error(file_name_of(page_path) + " を書き出せません: " + skeleton_path +
                            " をロードできませんでした");
}

}  // namespace

void Module1::write_entry_pages(const dom::NodePtr& root, std::size_t count, ManualReport& report) {
  // The titles are indexed once per pass; list_doc is only read while the
  // pages are built, so the index stays true to it.
  PagePass pass{TitleIndex(list_doc ? list_doc->documentElement() : nullptr), {}, nullptr};
  ActivePagePass active(*this, pass);
  std::vector<dom::NodePtr> entries;
  entries.reserve(count);
  dom::ChildList children = root->childNodes();
  for (std::size_t i = 0; i < count; ++i) entries.push_back(children.item(i));
  if (entries.empty()) return;

  // The skeleton is loaded here, before the pages are shared out, so that a
  // skeleton that cannot be loaded is reported once, for the first page.
  {
    skeleton::xml_skelton first(*messages_);
    if (!PagePass::load_skeleton(*this, first))
      throw skeleton_failure(out_dir + entry_filename(entries[0]), in_dir + "cont-skel2.xml");
  }
  // Most pages of a first run are new: for those the writer need not look
  // for an old file.
  const platform::DirectoryListing existing(out_dir);
  std::vector<std::string> filenames;
  filenames.reserve(count);
  std::size_t new_pages = 0;
  for (const auto& entry : entries) {
    filenames.push_back(entry_filename(entry));
    if (!existing.holds(filenames.back())) ++new_pages;
  }
  std::vector<std::vector<UnmatchedReference>> unmatched(count);
  make_pages(
      count, page_threads(new_pages, count),
      [&](std::size_t i) {
        const auto target = existing.holds(filenames[i]) ? platform::PriorFile::unknown : platform::PriorFile::absent;
        skeleton::xml_skelton page(*messages_);
        PagePass::make_page(*this, page, entries[i], out_dir + filenames[i], target, unmatched[i]);
      },
      [&](std::size_t written) {
        if (on_pages_written) on_pages_written(written, count);
      });
  for (auto& page : unmatched) {
    for (auto& reference : page) report.unmatched.push_back(std::move(reference));
  }
}

void Module1::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  skeleton::xml_skelton page(*messages_);
  std::vector<UnmatchedReference> unmatched;
  PagePass::make_page(*this, page, entry, path, platform::PriorFile::unknown, unmatched);
  if (page_pass_) page_pass_->unmatched.insert(page_pass_->unmatched.end(), unmatched.begin(), unmatched.end());
}

bool Module1::PagePass::load_skeleton(Module1& module, skeleton::xml_skelton& page) {
  const std::string path = module.in_dir + "cont-skel2.xml";
  PagePass* pass = module.page_pass_;
  if (!pass) return page.load(path);
  if (!pass->page_skeleton) {
    auto loaded = std::make_unique<skeleton::xml_skelton>(*module.messages_);
    if (!loaded->load(path)) return false;
    pass->page_skeleton = std::move(loaded);
  }
  return page.load_copy_of(*pass->page_skeleton);
}

void Module1::PagePass::make_page(Module1& module, skeleton::xml_skelton& page, const dom::NodePtr& entry,
                                  const std::string& path, platform::PriorFile target,
                                  std::vector<UnmatchedReference>& unmatched) {
  if (!load_skeleton(module, page)) throw skeleton_failure(path, module.in_dir + "cont-skel2.xml");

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
      if (!module.lookup_filename(reference, filename))
        unmatched.push_back({child->sourceLine(), reference, file_name_of(path)});
      links.push_back(reference);
      links.push_back(filename);
    }
  }
  page.add_links(links);
  page.save(path, target);
}

bool Module1::lookup_filename(std::string_view title, std::string& filename) const {
  if (page_pass_) {
    // list_doc does not change during a pass, so the file names taken when
    // the titles were indexed are the ones the entries bear.
    const std::string* found = page_pass_->titles.filename_of(title);
    if (!found) return false;
    filename = *found;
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
