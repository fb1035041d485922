#include "generator/module1.h"

#include <stdexcept>

#include "generator/entry_check.h"
#include "generator/entry_file_name.h"
#include "generator/entry_list_error.h"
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
    const std::string title = entry->childNodes().item(0)->text();
    blockquote->appendChild(make_anchor(index_doc, filename, title));
    blockquote->appendChild(make_br(index_doc));
  }
  platform::write_text_lines(out_dir + "index.html", {index_doc->documentElement()->xml()});

  write_entry_pages(root, count, report);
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
  dom::NodeList found = skeleton->getElementsByTagName("BLOCKQUOTE");
  if (found.length() != 1) {
    messages_->show("index-skel.xml には BLOCKQUOTE 要素がちょうど 1 個必要ですが、" +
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
  dom::DocumentPtr owner = node->ownerDocument();
  if (!owner) throw dom::DomError("no attribute map: the node belongs to no document");
  dom::NodePtr attribute = owner->createAttribute(name);
  attribute->setNodeValue(value);
  node->attributes().setNamedItem(attribute);
}

dom::NodePtr Module1::make_anchor(const dom::DocumentPtr& doc, std::string_view target, std::string_view text) {
  dom::NodePtr anchor = doc->createElement("a");
  set_attribute(anchor, "href", target);
  anchor->setText(text);
  return anchor;
}

dom::NodePtr Module1::make_br(const dom::DocumentPtr& doc) { return doc->createElement("br"); }

}  // namespace generator
