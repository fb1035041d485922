#include "generator/module1.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "dom/set_attribute.h"
#include "generator/entry_check.h"
#include "generator/entry_file_name.h"
#include "generator/entry_list_error.h"
#include "generator/skeleton_placeholders.h"
#include "generator/title_index.h"
#include "platform/directory_path.h"
#include "platform/output_directory_lock.h"
#include "platform/output_file.h"
#include "platform/text_file.h"

namespace generator {

Module1::Module1(platform::MessageService& messages, platform::DebugTrace& trace)
    : messages_(&messages), trace_(&trace) {}

ManualReport Module1::run(std::string_view input_dir, std::string_view output_dir) {
  in_dir = platform::directory_path(input_dir);
  out_dir = platform::directory_path(output_dir);
  // Held until the run has written everything, so that a second run into
  // the same directory waits instead of mixing its pages with these.
  const platform::OutputDirectoryLock lock(out_dir, on_waiting_for_output_directory);
  platform::remove_stale_temporaries(out_dir, is_manual_file_name);
  list_doc = dom::Document::create();
  list_doc->async = false;
  const std::string list_path = in_dir + "doc1.xml";
  if (!list_doc->load(list_path)) throw EntryListError(list_path, list_doc->parseError());
  return generate_manual(list_doc->documentElement());
}

std::string Module1::entry_list_name(const dom::NodePtr& root) const {
  if (list_doc && root->ownerDocument() == list_doc) return in_dir + "doc1.xml";
  return "項目リスト";
}

ManualReport Module1::generate_manual(const dom::NodePtr& root) {
  ManualReport report;
  // Counted once: the numbering and the page pass go over the same entries,
  // each reading them anew by position.
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  report.entries = count;
  // A comment among the entries, or an entry without a title, would stop the
  // numbering half way; it is refused before anything is written.
  check_entries(root, entry_list_name(root));

  dom::DocumentPtr index_doc;
  dom::NodePtr blockquote;
  if (!load_index_skeleton(index_doc, blockquote)) return report;

  std::size_t counter = 1;
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    const std::string filename = entry_file_name(counter);
    set_attribute(entry, "filename", filename);
    ++counter;
    blockquote->appendChild(make_anchor(index_doc, filename, entry_title(entry)));
    blockquote->appendChild(make_br(index_doc));
  }
  platform::write_text_lines(out_dir + "index.html", {index_doc->documentElement()->xml()});

  std::vector<dom::NodePtr> numbered;
  numbered.reserve(count);
  for (std::size_t i = 0; i < count; ++i) numbered.push_back(entries.item(i));
  // Made now that every entry bears its file name, and dropped with the run.
  PagePass pass = page_pass();
  pass.write_pages(numbered, out_dir, on_pages_written);
  report.unmatched = pass.unmatched();
  report.written = true;
  return report;
}

bool Module1::load_index_skeleton(dom::DocumentPtr& doc, dom::NodePtr& blockquote) {
  dom::DocumentPtr skeleton = dom::Document::create();
  skeleton->async = false;
  if (!skeleton->load(in_dir + "index-skel.xml")) {
    const dom::ParseError& error = skeleton->parseError();
    messages_->show(std::string("index-skel.xml") + "のロードに失敗しました " + "\r" + error.reason + "\r" +
                    "line: " + std::to_string(error.line) + "pos: " + std::to_string(error.linepos));
    return false;
  }
  trace_->write(skeleton->documentElement()->xml());
  dom::NodeList found = skeleton->getElementsByTagName(index_links_element);
  if (found.length() != 1) {
    messages_->show("index-skel.xml には " + std::string(index_links_element) + " 要素がちょうど 1 個必要ですが、" +
                    std::to_string(found.length()) + " 個見つかりました");
    return false;
  }
  doc = skeleton;
  blockquote = found.item(0);
  return true;
}

void Module1::set_attribute(const dom::NodePtr& node, std::string_view name, std::string_view value) {
  // Made by the node's own document, so that the attribute does not depend
  // on which entry list the last run loaded.
  dom::set_attribute(node ? node->ownerDocument() : nullptr, node, name, value);
}

dom::NodePtr Module1::make_anchor(const dom::DocumentPtr& doc, std::string_view target, std::string_view text) {
  dom::NodePtr anchor = doc->createElement("a");
  set_attribute(anchor, "href", target);
  anchor->setText(text);
  return anchor;
}

dom::NodePtr Module1::make_br(const dom::DocumentPtr& doc) { return doc->createElement("br"); }

PagePass Module1::page_pass() const {
  return PagePass(*messages_, in_dir + "cont-skel2.xml", list_doc ? list_doc->documentElement() : nullptr);
}

void Module1::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  // On its own, outside a run, the page's unmatched references go unreported.
  page_pass().make_entry_page(entry, path);
}

bool Module1::lookup_filename(std::string_view title, std::string& filename) const {
  return page_pass().lookup_filename(title, filename);
}

}  // namespace generator
