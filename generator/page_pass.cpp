#include "generator/page_pass.h"

#include <memory>
#include <utility>

#include "generator/page_workers.h"
#include "generator/skeleton_placeholders.h"
#include "generator/stale_pages.h"
#include "platform/directory_path.h"

namespace generator {
namespace {

std::string file_name_of(const std::string& path) {
  const std::size_t separator = path.rfind(platform::path_separator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The first C1 control character in `text` (UTF-8), or 0: in UTF-8 they
// are the two bytes C2 80 to C2 9F.
char32_t first_control_character(std::string_view text) {
  for (std::size_t at = text.find('\xc2'); at != std::string_view::npos; at = text.find('\xc2', at + 1)) {
    if (at + 1 == text.size()) break;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second >= 0x80 && second <= 0x9f) return second;
  }
  return 0;
}

const ContentPlaceholder* placeholder_filled_by(std::string_view entry_child) {
  for (const ContentPlaceholder& placeholder : content_placeholders)
    if (placeholder.entry_child == entry_child) return &placeholder;
  return nullptr;
}

}  // namespace

PagePass::PagePass(platform::MessageService& messages, const skeleton::xml_skelton& content_skeleton,
                   const dom::NodePtr& list_root)
    : messages_(&messages), skeleton_(&content_skeleton), titles_(list_root) {}

void PagePass::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  Findings findings;
  build_page(*skeleton_, entry, path, platform::PriorFile::unknown, findings);
  keep(findings);
}

void PagePass::keep(Findings& findings) {
  for (auto& reference : findings.unmatched) unmatched_.push_back(std::move(reference));
  if (findings.control_character) control_characters_.push_back(std::move(*findings.control_character));
}

void PagePass::write_pages(const std::vector<dom::NodePtr>& entries, const std::string& out_dir,
                           const std::function<void(std::size_t written, std::size_t total)>& pages_written) {
  const std::size_t count = entries.size();
  // Most pages of a first run are new: for those the writer need not look
  // for an old file.
  const OutputListing existing(out_dir, count);
  stale_pages_ = existing.stale_pages();
  if (count == 0) return;
  std::vector<std::string> filenames;
  filenames.reserve(count);
  for (const auto& entry : entries) filenames.push_back(entry_filename(entry));

  const skeleton::xml_skelton& loaded = *skeleton_;
  std::size_t new_pages = 0;
  for (const auto& filename : filenames)
    if (!existing.holds(filename)) ++new_pages;

  // Most pages find nothing: they keep no room for it.
  std::vector<std::unique_ptr<Findings>> findings(count);
  make_pages(
      count, page_threads(new_pages, count),
      [&](std::size_t i) {
        const auto target = existing.holds(filenames[i]) ? platform::PriorFile::unknown : platform::PriorFile::absent;
        Findings found;
        build_page(loaded, entries[i], out_dir + filenames[i], target, found);
        if (!found.unmatched.empty() || found.control_character)
          findings[i] = std::make_unique<Findings>(std::move(found));
      },
      [&](std::size_t written) {
        if (pages_written) pages_written(written, count);
      });
  for (auto& page : findings)
    if (page) keep(*page);
}

void PagePass::build_page(const skeleton::xml_skelton& loaded, const dom::NodePtr& entry, const std::string& path,
                          platform::PriorFile target, Findings& findings) const {
  skeleton::xml_skelton page(*messages_);
  page.load_copy_of(loaded);

  std::vector<std::string> links;
  // Counted once when the page is begun: the walk covers the children the
  // entry had then.
  dom::ChildList children = entry->childNodes();
  const std::size_t count = children.length();
  // A text the page or the index shows: the first child (the title on the
  // index page, whatever its name) and the children a placeholder takes.
  const auto shown = [&](const dom::NodePtr& child, std::string_view text) {
    if (findings.control_character) return;
    if (const char32_t found = first_control_character(text))
      findings.control_character = ControlCharacter{entry->sourceLine(), child->nodeName(), found};
  };
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = children.item(i);
    const ContentPlaceholder* placeholder = placeholder_filled_by(child->nodeName());
    if (!placeholder) {
      if (i == 0) shown(child, child->text());
      continue;
    }
    switch (placeholder->filling) {
      case Filling::text: {
        const std::string text = child->text();
        if (page.replace_emptag_to_text(placeholder->name, text) || i == 0) shown(child, text);
        break;
      }
      case Filling::pre_element: {
        const std::string text = child->text();
        if (page.replace_element(placeholder->name, "pre", text) || i == 0) shown(child, text);
        break;
      }
      case Filling::links: {
        // Each reference is looked up on its own: one that matches nothing
        // gets no target, never the one found for an earlier reference.
        const std::string reference = child->text();
        std::string filename;
        if (!lookup_filename(reference, filename))
          findings.unmatched.push_back({child->sourceLine(), reference, file_name_of(path)});
        shown(child, reference);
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
