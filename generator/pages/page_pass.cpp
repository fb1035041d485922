#include "generator/pages/page_pass.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "generator/run/run_error.h"
#include "generator/run/run_paths.h"
#include "generator/pages/page_sources.h"
#include "generator/pages/skeleton_placeholders.h"
#include "generator/pages/stale_pages.h"
#include "platform/directory_path.h"
#include "platform/processors.h"
#include "platform/work_threads.h"

namespace generator {
namespace {

// New files are linked into their directory one at a time: past four
// threads a pass of new pages gains no time, only spends processor time
// waiting. Pages that are already there are only read and compared, and
// that goes on gaining up to about eight.
constexpr unsigned most_threads_for_new_pages = 4;
constexpr unsigned most_threads_for_present_pages = 8;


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

// A page built on a copy of the skeleton's tree, filled as a template page
// is.
class SkeletonPage {
 public:
  SkeletonPage(platform::MessageService& messages, const skeleton::xml_skelton& loaded) : page_(messages) {
    page_.load_copy_of(loaded);
  }
  bool fill(std::size_t placeholder, std::string_view text) {
    const ContentPlaceholder& filled = content_placeholders[placeholder];
    if (filled.filling == Filling::pre_element) return page_.replace_element(filled.name, "pre", text);
    return page_.replace_emptag_to_text(filled.name, text);
  }
  bool add_links(const std::vector<std::string>& links) { return page_.add_links(links); }
  // Whether the page holds two or more elements named as `placeholder`.
  bool repeated(std::size_t placeholder) const {
    return page_.getDoc()->getElementsByTagName(content_placeholders[placeholder].name).length() > 1;
  }
  void save(const std::string& path, platform::PriorFile target) const { page_.save(path, target); }
  // Saves the page as an html5 page of the entry titled `entry_title`.
  void save_html5(const std::string& path, platform::PriorFile target, std::string_view entry_title) const {
    const dom::DocumentPtr doc = page_.getDoc();
    declare_utf8(doc);
    lead_title(doc, entry_title);
    platform::write_file_atomically(path, html5_page_bytes(doc->documentElement()->xml()), target);
  }

 private:
  skeleton::xml_skelton page_;
};

}  // namespace

PagePass::PagePass(platform::MessageService& messages, const skeleton::xml_skelton& content_skeleton, TitleIndex titles,
                   PageFormat format)
    : messages_(&messages),
      skeleton_(&content_skeleton),
      template_(cut_pages_from(content_skeleton.getDoc().get(), format)),
      titles_(std::move(titles)),
      format_(format) {
  if (const dom::DocumentPtr skeleton = content_skeleton.getDoc()) {
    for (const ContentPlaceholder& placeholder : content_placeholders)
      if (skeleton->getElementsByTagName(placeholder.name).length() > 1) repeats_a_placeholder_ = true;
  }
  for (std::size_t placeholder = 0; template_ && placeholder < placeholder_count; ++placeholder)
    if (template_->repeated(placeholder)) repeats_a_placeholder_ = true;
}

bool PagePass::may_find_something(const EntryRecord& entry) const {
  if (repeats_a_placeholder_) return true;
  for (const EntryRecord::Child& child : entry.children()) {
    const std::string_view text = entry.text_of(child);
    if (first_control_character(text)) return true;
    if (child.placeholder != EntryRecord::no_placeholder &&
        content_placeholders[child.placeholder].filling == Filling::links && !titles_.filename_of(text))
      return true;
  }
  return false;
}

PagePath PagePass::path() const {
  if (template_) return PagePath::cut_skeleton;
  return skeleton_->getDoc() ? PagePath::tree_copies : PagePath::none;
}

void PagePass::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  Findings findings;
  build_page(record_of(entry), path, platform::PriorFile::unknown, findings);
  take_findings(findings, file_name_of(path));
}

void PagePass::take_findings(Findings& findings, const std::string& page) {
  for (auto& reference : findings.unmatched) unmatched_.push_back(std::move(reference));
  if (findings.control_character) control_characters_.push_back(std::move(*findings.control_character));
  for (std::size_t placeholder = 0; placeholder < placeholder_count; ++placeholder) {
    if ((findings.repeated_unfilled & (1u << placeholder)) && !first_page_left_repeated_[placeholder])
      first_page_left_repeated_[placeholder] = page;
  }
}

void PagePass::write_pages(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames,
                           const std::string& out_dir,
                           const std::function<void(std::size_t written, std::size_t total)>& pages_written,
                           unsigned threads, std::stop_token stop, const std::vector<char>* to_write,
                           std::vector<Digest>* sources, ListedPages* listed) {
  const std::size_t count = entries.size();
  std::vector<std::unique_ptr<Findings>> findings(count);
  // Most pages find nothing: they keep no room for it.
  const auto build = [&](std::size_t i, platform::PriorFile target, bool write) {
    Findings found;
    build_page(entries[i], out_dir + filenames[i], target, found, write);
    if (!found.unmatched.empty() || found.control_character || found.repeated_unfilled)
      findings[i] = std::make_unique<Findings>(std::move(found));
  };

  bool all_done = true;
  if (!to_write) {
    // Most pages of a first run are new: for those the writer need not
    // look for an old file.
    std::vector<char> present;
    if (listed) {
      stale_pages_ = std::move(listed->stale);
      present = std::move(listed->present);
    } else {
      const OutputListing existing(out_dir, count);
      stale_pages_ = existing.stale_pages();
      present.reserve(count);
      for (const auto& filename : filenames) present.push_back(existing.holds(filename));
    }
    if (sources) sources->assign(count, Digest{});
    if (count == 0) return;
    const std::size_t new_pages = count - static_cast<std::size_t>(std::count(present.begin(), present.end(), 1));
    all_done = platform::share_out(
        count, page_threads(new_pages, count, threads),
        [&](std::size_t i) {
          if (sources) (*sources)[i] = page_source(entries[i], titles_);
          build(i, present[i] ? platform::PriorFile::unknown : platform::PriorFile::absent, true);
        },
        [&](std::size_t written) {
          if (pages_written) pages_written(written, count);
        },
        stop);
  } else {
    // Most pages stand as they are; the few written are looked for.
    stale_pages_ = listed ? std::move(listed->stale) : stale_pages_in(out_dir, count);
    if (count == 0) return;
    const std::size_t to_write_count = static_cast<std::size_t>(std::count(to_write->begin(), to_write->end(), 1));
    std::atomic<std::size_t> written{0};
    all_done = platform::share_out(
        count, page_threads(0, count, threads),
        [&](std::size_t i) {
          if ((*to_write)[i]) {
            build(i, platform::PriorFile::unknown, true);
            written.fetch_add(1);
          } else if (may_find_something(entries[i])) {
            build(i, platform::PriorFile::unknown, false);
          }
        },
        [&](std::size_t) {
          if (pages_written) pages_written(written.load(), to_write_count);
        },
        stop);
  }
  if (!all_done) throw RunStopped();
  for (std::size_t i = 0; i < count; ++i)
    if (findings[i]) take_findings(*findings[i], filenames[i]);
}

void PagePass::build_page(const EntryRecord& entry, const std::string& path, platform::PriorFile target,
                          Findings& findings, bool write) const {
  if (template_) {
    PageTemplate::Page page(*template_);
    fill_page(page, entry, path, findings);
    if (write) platform::write_file_atomically(path, page.bytes(), target);
  } else {
    SkeletonPage page(*messages_, *skeleton_);
    fill_page(page, entry, path, findings);
    if (write) {
      if (format_ == PageFormat::html5) page.save_html5(path, target, entry.title());
      else page.save(path, target);
    }
  }
}

template <class Page>
void PagePass::fill_page(Page& page, const EntryRecord& entry, const std::string& path, Findings& findings) const {
  std::vector<std::string> links;
  // The first C1 control character of a text the page or the index shows:
  // the first child (the title on the index page, whatever its name), the
  // children whose placeholder they fill, and the see-also texts once their
  // links have found their placeholder. Kept with the child's position, so
  // that the first in the entry wins.
  struct Found {
    std::size_t position;
    ControlCharacter character;
  };
  std::optional<Found> shown, in_links;
  const auto look = [&](std::optional<Found>& first, std::size_t position, const EntryRecord::Child& child,
                        std::string_view text) {
    if (first) return;
    if (const char32_t found = first_control_character(text))
      first = Found{position, ControlCharacter{entry.line(), std::string(entry.name_of(child)), found}};
  };
  const auto note_repeated = [&](std::size_t placeholder) {
    if (page.repeated(placeholder)) findings.repeated_unfilled |= 1u << placeholder;
  };
  std::size_t position = 0;
  for (const EntryRecord::Child& child : entry.children()) {
    const std::string_view text = entry.text_of(child);
    ++position;
    if (child.placeholder == EntryRecord::no_placeholder) {
      look(shown, position, child, text);  // only the first child is kept without one
      continue;
    }
    switch (content_placeholders[child.placeholder].filling) {
      case Filling::text:
      case Filling::pre_element:
        if (page.fill(child.placeholder, text)) {
          look(shown, position, child, text);
        } else {
          if (entry.is_first(child)) look(shown, position, child, text);
          note_repeated(child.placeholder);
        }
        break;
      case Filling::links: {
        // Each reference is looked up on its own: one that matches nothing
        // gets no target, never the one found for an earlier reference.
        std::string filename;
        if (!lookup_filename(text, filename))
          findings.unmatched.push_back({child.line, std::string(text), file_name_of(path)});
        if (entry.is_first(child)) look(shown, position, child, text);
        look(in_links, position, child, text);
        links.emplace_back(text);
        links.push_back(std::move(filename));
        break;
      }
    }
  }
  // The links go in once every child is read. add_links finds the "link"
  // placeholder by that name itself and removes it, also with no links.
  for (std::size_t placeholder = 0; placeholder < placeholder_count; ++placeholder) {
    if (content_placeholders[placeholder].filling != Filling::links) continue;
    if (links.empty() && content_placeholders[placeholder].without_child != WithoutChild::removed) continue;
    if (page.add_links(links)) {
      if (in_links && (!shown || in_links->position < shown->position)) shown = in_links;
    } else {
      note_repeated(placeholder);
    }
  }
  if (shown) findings.control_character = std::move(shown->character);
}

bool PagePass::lookup_filename(std::string_view title, std::string& filename) const {
  // The entry list does not change while the pass lives, so the file names
  // taken when the titles were indexed are the ones the entries bear.
  const std::optional<std::string_view> found = titles_.filename_of(title);
  if (!found) return false;
  filename = *found;
  return true;
}

unsigned page_threads(std::size_t new_pages, std::size_t pages, unsigned budget) {
  const unsigned most = new_pages * 2 > pages ? most_threads_for_new_pages : most_threads_for_present_pages;
  return std::clamp(platform::thread_budget(budget), 1u, most);
}

}  // namespace generator
