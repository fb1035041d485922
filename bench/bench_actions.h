#pragma once
// The test bench's actions and diagnostics, apart from any window: sample
// files in the current directory, node dumps to the debug trace, and the
// template applier. The window Form1 wires its buttons to the *_Click
// actions and shows what they throw in a message box.

#include <memory>
#include <string>
#include <string_view>

#include "dom/document.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"

namespace bench {

// The template test's files, in one place.
#ifdef _WIN32
inline constexpr const char* template_stylesheet_path = "c:\\quodex\\xml\\doc_t2.xsl";
inline constexpr const char* template_source_path = "c:\\quodex\\xml\\doc_t2.xml";
#else
inline constexpr const char* template_stylesheet_path = "/quodex/xml/doc_t2.xsl";
inline constexpr const char* template_source_path = "/quodex/xml/doc_t2.xml";
#endif

class BenchActions {
 public:
  BenchActions(generator::Module1& module, platform::MessageService& messages, platform::DebugTrace& trace);

  // The files the template test reads; tests point them elsewhere.
  std::string template_stylesheet = template_stylesheet_path;
  std::string template_source = template_source_path;
  // The source document of the last template test.
  dom::DocumentPtr work_doc;
  // The bench's current document.
  dom::DocumentPtr test_doc;
  // The template stylesheet, created on first use.
  skeleton::xml_skelton& xsl_skel();

  // Diagnostics
  std::string load_to_string(const std::string& file_name);
  void find_tag(const dom::NodePtr& node, std::string_view name, dom::NodePtr& ans);
  void print_a_node(const dom::NodePtr& node);
  void print_loop(const dom::NodePtr& node);
  void baz();
  void print_attributes(dom::AttributeMap att);
  void trace_xsl_tree(const dom::NodePtr& CurrentNode);
  void print_tree(const dom::NodePtr& node);

  // Actions
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void loadXML_Click();
  void Process_Click();

  // Template applier
  void apply_toplevel(const dom::NodePtr& inNode, dom::NodePtr& oNode);
  bool search_xsl_pattern(std::string_view str, const dom::NodePtr& node, dom::NodePtr& outNode);
  void search_and_replace_template(const dom::NodePtr& inDoc, const dom::NodePtr& inTemplate, dom::NodePtr& oNode);
  void applyTest_Click();

 private:
  generator::Module1* module_;
  platform::MessageService* messages_;
  platform::DebugTrace* trace_;
  std::unique_ptr<skeleton::xml_skelton> xsl_skel_;
  // The sample file test_doc was read from, while test_doc is that Document,
  // so that errors about it can name the file.
  std::weak_ptr<dom::Document> sample_doc_;
  std::string sample_file_;

  // Replaces test_doc with a new Document parsed from the sample file.
  void read_sample(const std::string& file_name);
  std::string test_doc_file() const;
  dom::NodePtr test_doc_root();
  dom::DocumentPtr& require_work_doc();
};

}  // namespace bench
