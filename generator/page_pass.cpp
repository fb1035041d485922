#include "generator/page_pass.h"

#include <stdexcept>
#include <utility>

#include "generator/page_workers.h"
#include "generator/skeleton_placeholders.h"
#include "platform/directory_listing.h"
#include "platform/directory_path.h"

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

const ContentPlaceholder* placeholder_filled_by(std::string_view entry_child) {
  for (const ContentPlaceholder& placeholder : content_placeholders)
    if (placeholder.entry_child == entry_child) return &placeholder;
  return nullptr;
}

}  // namespace

PagePass::PagePass(platform::MessageService& messages, std::string content_skeleton_path,
                   const dom::NodePtr& list_root)
    : messages_(&messages), content_skeleton_path_(std::move(content_skeleton_path)), titles_(list_root) {}

const skeleton::xml_skelton& PagePass::content_skeleton(const std::string& path) {
  if (!skeleton_) {
    skeleton::xml_skelton loaded(*messages_);
    if (!loaded.load(content_skeleton_path_)) throw skeleton_failure(path, content_skeleton_path_);
    skeleton_ = std::move(loaded);
  }
  return *skeleton_;
}

void PagePass::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  build_page(content_skeleton(path), entry, path, platform::PriorFile::unknown, unmatched_);
}

void PagePass::write_pages(const std::vector<dom::NodePtr>& entries, const std::string& out_dir,
                           const std::function<void(std::size_t written, std::size_t total)>& pages_written) {
  const std::size_t count = entries.size();
  if (count == 0) return;
  std::vector<std::string> filenames;
  filenames.reserve(count);
  for (const auto& entry : entries) filenames.push_back(entry_filename(entry));

  // Loaded before the pages are shared out, so that a skeleton that cannot
  // be loaded is reported once, for the first page.
  const skeleton::xml_skelton& loaded = content_skeleton(out_dir + filenames[0]);
  // Most pages of a first run are new: for those the writer need not look
  // for an old file.
  const platform::DirectoryListing existing(out_dir);
  std::size_t new_pages = 0;
  for (const auto& filename : filenames)
    if (!existing.holds(filename)) ++new_pages;

  std::vector<std::vector<UnmatchedReference>> unmatched(count);
  make_pages(
      count, page_threads(new_pages, count),
      [&](std::size_t i) {
        const auto target = existing.holds(filenames[i]) ? platform::PriorFile::unknown : platform::PriorFile::absent;
        build_page(loaded, entries[i], out_dir + filenames[i], target, unmatched[i]);
      },
      [&](std::size_t written) {
        if (pages_written) pages_written(written, count);
      });
  for (auto& page : unmatched)
    for (auto& reference : page) unmatched_.push_back(std::move(reference));
}

void PagePass::build_page(const skeleton::xml_skelton& loaded, const dom::NodePtr& entry, const std::string& path,
                          platform::PriorFile target, std::vector<UnmatchedReference>& unmatched) const {
  skeleton::xml_skelton page(*messages_);
  page.load_copy_of(loaded);

  std::vector<std::string> links;
  // Counted once when the page is begun: the walk covers the children the
  // entry had then.
  dom::ChildList children = entry->childNodes();
  const std::size_t count = children.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = children.item(i);
    const ContentPlaceholder* placeholder = placeholder_filled_by(child->nodeName());
    if (!placeholder) continue;
    switch (placeholder->filling) {
      case Filling::text:
        page.replace_emptag_to_text(placeholder->name, child->text());
        break;
      case Filling::pre_element:
        page.replace_element(placeholder->name, "pre", child->text());
        break;
      case Filling::links: {
        // Each reference is looked up on its own: one that matches nothing
        // gets no target, never the one found for an earlier reference.
        const std::string reference = child->text();
        std::string filename;
        if (!lookup_filename(reference, filename))
          unmatched.push_back({child->sourceLine(), reference, file_name_of(path)});
        links.push_back(reference);
        links.push_back(filename);
        break;
      }
    }
  }
  // The links go in once every child is read. add_links finds the "link"
  // placeholder by that name itself and removes it, also with no links.
  for (const ContentPlaceholder& placeholder : content_placeholders) {
    if (placeholder.filling == Filling::links && (!links.empty() || placeholder.without_child == WithoutChild::removed))
      page.add_links(links);
  }
  page.save(path, target);
}

bool PagePass::lookup_filename(std::string_view title, std::string& filename) const {
  // The entry list does not change while the pass lives, so the file names
  // taken when the titles were indexed are the ones the entries bear.
  const std::string* found = titles_.filename_of(title);
  if (!found) return false;
  filename = *found;
  return true;
}

}  // namespace generator
