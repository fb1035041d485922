/*
 * Carries out the test bench's actions on one shared document, test_doc. Command1_Click and
 * loadXML_Click replace it with a sample; Command3_Click and Process_Click work on whatever it
 * then holds and throw a RunError when there is none. Command3_Click also changes it in memory, so
 * a later Process_Click sees the added attribute. Failures leave as exceptions for the caller to
 * show.
 */
#include "bench/bench_actions.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "generator/messages.h"
#include "generator/run/run_error.h"
#include "platform/text_file.h"

namespace bench {
namespace {

// Relative names: the samples are looked for, and the output written, in the current directory.
constexpr const char* first_sample = "doc1sj.xml";
constexpr const char* second_sample = "doc2sj.xml";
constexpr const char* entry_file = "foo.xml";
constexpr const char* dump_file = "myxml2-o.xml";
constexpr const char* tagged_title = "do-completion-internal";

}  // namespace

BenchActions::BenchActions(generator::Module1& module, platform::MessageService& messages,
                     platform::DebugTrace& trace)
    : module_(&module), messages_(&messages), trace_(&trace) {}

// Made on the first call and kept, so later calls share one object and its state.
skeleton::xml_skelton& BenchActions::xsl_skel() {
  if (!xsl_skel_) xsl_skel_ = std::make_unique<skeleton::xml_skelton>(*messages_);
  return *xsl_skel_;
}

// A line feed follows each line read, the last one included, even where the file ends without one.
std::string BenchActions::load_to_string(const std::string& file_name) {
  platform::TextInput input(file_name);
  std::string text;
  while (!input.at_end()) {
    text += input.read_line();
    text += '\n';
  }
  return text;
}

// Looks only at the direct children of `node` and stops at the first match, which it also marks
// with a filename attribute. The title must be the child's very first node. Without a match `ans`
// stays as the caller passed it, so it should come in null.
void BenchActions::find_tag(const dom::NodePtr& node, std::string_view name, dom::NodePtr& ans) {
  const std::size_t count = node->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = node->childNodes().item(i);
    if (child->nodeType() != dom::NODE_ELEMENT) continue;
    dom::NodePtr first = child->childNodes().item(0);
    // An element without any child ends the search with an error, even if a matching one stands
    // further on.
    if (!first) {
      throw generator::RunError(generator::sample_element_without_child(test_doc_file(), *child));
    }
    const std::string& first_name = first->nodeName();
    const std::string first_text = first->text();
    if (first_name == "title" && first_text == name) {
      // `node` comes from the caller, so having it does not prove that test_doc, needed to create
      // the attribute, is set.
      if (!test_doc) throw generator::RunError(generator::no_document_for_attribute());
      dom::NodePtr attribute = test_doc->createAttribute("filename");
      attribute->setNodeValue("b990326.xml");
      child->attributes().setNamedItem(attribute);
      ans = child;
      return;
    }
  }
}

void BenchActions::Command1_Click() {
  read_sample(first_sample);
  dom::NodePtr root = test_doc->documentElement();
  // Text that does not parse shows up here: read_sample does not check the result of loadXML, and
  // the parse error goes into the message.
  if (!root) {
    throw generator::RunError(generator::sample_without_root(first_sample, test_doc->parseError()));
  }
  const std::size_t attribute_count = root->attributes().length();
  trace_->write(std::to_string(root->childNodes().length()));
  trace_->write(std::to_string(attribute_count));
  for (std::size_t i = 0; i < attribute_count; ++i) print_a_node(root->attributes().item(i));

  dom::NodePtr first = root->childNodes().item(0);
  if (!first) {
    throw generator::RunError(generator::sample_root_without_children(first_sample, *root));
  }
  if (first->hasChildNodes()) {
    trace_->write("ok");
    trace_->write(std::to_string(first->childNodes().length()));
  } else {
    trace_->write("bad");
  }
  print_loop(first);
  // Saved last, so a sample without a root or without children leaves an earlier dump as it was.
  test_doc->save(dump_file);
}

void BenchActions::Command2_Click() { baz(); }

void BenchActions::Command3_Click() {
  dom::NodePtr root = test_doc_root();
  dom::NodePtr entry;
  find_tag(root, tagged_title, entry);
  // Looked up before the file is touched, so a missing entry leaves an
  // earlier foo.xml as it was.
  if (!entry) {
    throw generator::RunError(generator::tagged_entry_missing(test_doc_file(), tagged_title, entry_file));
  }
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
  // The entry is written with the filename attribute that find_tag has just given it.
  platform::write_text_lines(entry_file, {declaration, entry->xml()});
}

void BenchActions::loadXML_Click() { read_sample(second_sample); }

void BenchActions::Process_Click() {
  // Fetched first, so a missing sample is reported ahead of a missing run.
  dom::NodePtr root = test_doc_root();
  // Before a run of the generator window there are no directories to read
  // the skeletons from and write the pages to; the current directory would
  // stand in for both. After a run that wrote no manual there may be no
  // entry list to look the see-also titles up in, nor file names on it.
  if (module_->in_dir.empty() || module_->out_dir.empty() || !module_->last_run_wrote_manual) {
    throw generator::RunError(generator::process_before_a_run());
  }
  module_->generate_manual(root);
}

void BenchActions::read_sample(const std::string& file_name) {
  // The new Document is in place before the file is read, also when the
  // read fails.
  test_doc = dom::Document::create();
  test_doc->async = false;
  // Forgotten before the read: if that throws, test_doc_file gives an empty name, not the previous
  // sample's.
  sample_doc_.reset();
  sample_file_.clear();
  const std::string text = load_to_string(file_name);
  test_doc->loadXML(text);
  sample_doc_ = test_doc;
  sample_file_ = file_name;
}

// Compares documents, not just names: once test_doc holds another document than the one
// read_sample loaded, the remembered file name no longer applies and the result is empty.
std::string BenchActions::test_doc_file() const {
  if (test_doc && sample_doc_.lock() == test_doc) return sample_file_;
  return "";
}

dom::NodePtr BenchActions::test_doc_root() {
  if (!test_doc) {
    throw generator::RunError(generator::no_sample_read(first_sample, second_sample));
  }
  dom::NodePtr root = test_doc->documentElement();
  if (!root) {
    throw generator::RunError(generator::sample_without_root(test_doc_file(), test_doc->parseError()));
  }
  return root;
}

// Returns the member itself, so assigning through the reference replaces work_doc; the null check
// holds only for the moment of the call.
dom::DocumentPtr& BenchActions::require_work_doc() {
  if (!work_doc) throw generator::RunError(generator::no_template_source());
  return work_doc;
}

}  // namespace bench
