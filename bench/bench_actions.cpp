#include "bench/bench_actions.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace bench {
namespace {

constexpr const char* first_sample = "doc1sj.xml";
constexpr const char* second_sample = "doc2sj.xml";
constexpr const char* entry_file = "foo.xml";
constexpr const char* dump_file = "myxml2-o.xml";
constexpr const char* tagged_title = "do-completion-internal";

// The parser's complaint about a text that gave no root element, or "".
std::string parse_complaint(const dom::Document& doc) {
  const dom::ParseError& error = doc.parseError();
  if (error.errorCode == 0) return "";
  std::string reason = error.reason;
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return ": " + reason + " (" + std::to_string(error.line) + " 行目, " + std::to_string(error.linepos) +
         " 桁目)";
}

std::string where(const std::string& file) { return file.empty() ? std::string() : file + ": "; }

std::string line_of(const dom::Node& node) {
  return node.sourceLine() > 0 ? " (" + std::to_string(node.sourceLine()) + " 行目)" : std::string();
}

}  // namespace

BenchActions::BenchActions(generator::Module1& module, platform::MessageService& messages,
                     platform::DebugTrace& trace)
    : module_(&module), messages_(&messages), trace_(&trace) {}

skeleton::xml_skelton& BenchActions::xsl_skel() {
  if (!xsl_skel_) xsl_skel_ = std::make_unique<skeleton::xml_skelton>(*messages_);
  return *xsl_skel_;
}

std::string BenchActions::load_to_string(const std::string& file_name) {
  platform::TextInput input(file_name);
  std::string text;
  while (!input.at_end()) {
    text += input.read_line();
    text += '\n';
  }
  return text;
}

void BenchActions::find_tag(const dom::NodePtr& node, std::string_view name, dom::NodePtr& ans) {
  const std::size_t count = node->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = node->childNodes().item(i);
    if (child->nodeType() != dom::NODE_ELEMENT) continue;
    dom::NodePtr first = child->childNodes().item(0);
    if (!first) {
      throw std::runtime_error(where(test_doc_file()) + "要素 <" + child->nodeName() + ">" + line_of(*child) +
                               " に子ノードがないので title を読めません");
    }
    const std::string& first_name = first->nodeName();
    const std::string first_text = first->text();
    if (first_name == "title" && first_text == name) {
      if (!test_doc) throw std::runtime_error("文書がないので属性 filename を作れません");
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
  if (!root) {
    throw std::runtime_error(std::string(first_sample) + " にルート要素がありません" + parse_complaint(*test_doc));
  }
  const std::size_t attribute_count = root->attributes().length();
  trace_->write(std::to_string(root->childNodes().length()));
  trace_->write(std::to_string(attribute_count));
  for (std::size_t i = 0; i < attribute_count; ++i) print_a_node(root->attributes().item(i));

  dom::NodePtr first = root->childNodes().item(0);
  if (!first) {
    throw std::runtime_error(std::string(first_sample) + ": ルート要素 <" + root->nodeName() +
                             "> に子ノードがありません");
  }
  if (first->hasChildNodes()) {
    trace_->write("ok");
    trace_->write(std::to_string(first->childNodes().length()));
  } else {
    trace_->write("bad");
  }
  print_loop(first);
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
    const std::string file = test_doc_file();
    throw std::runtime_error(std::string("title が \"") + tagged_title + "\" のエントリが見つかりません" +
                             (file.empty() ? std::string() : " (" + file + ")") + ": " + entry_file +
                             " は書き込んでいません");
  }
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
  platform::write_text_lines(entry_file, {declaration, entry->xml()});
}

void BenchActions::loadXML_Click() { read_sample(second_sample); }

void BenchActions::Process_Click() {
  dom::NodePtr root = test_doc_root();
  // Before a run of the generator window there are no directories to read
  // the skeletons from and write the pages to; the current directory would
  // stand in for both.
  if (module_->in_dir.empty() || module_->out_dir.empty()) {
    throw std::runtime_error(
        "生成ウィンドウでまだ「実行」していないので、入力と出力のディレクトリがありません: Process は何も書き込みません");
  }
  module_->generate_manual(root);
}

void BenchActions::read_sample(const std::string& file_name) {
  // The new Document is in place before the file is read, also when the
  // read fails.
  test_doc = dom::Document::create();
  test_doc->async = false;
  sample_doc_.reset();
  sample_file_.clear();
  const std::string text = load_to_string(file_name);
  test_doc->loadXML(text);
  sample_doc_ = test_doc;
  sample_file_ = file_name;
}

std::string BenchActions::test_doc_file() const {
  if (test_doc && sample_doc_.lock() == test_doc) return sample_file_;
  return "";
}

dom::NodePtr BenchActions::test_doc_root() {
  if (!test_doc) {
    throw std::runtime_error(std::string("文書がありません: 先に ") + first_sample + " (Command1) か " +
                             second_sample + " (loadXML) を読み込んでください");
  }
  dom::NodePtr root = test_doc->documentElement();
  if (!root) {
    const std::string file = test_doc_file();
    throw std::runtime_error((file.empty() ? std::string("文書") : file + " ") + "にルート要素がありません" +
                             parse_complaint(*test_doc));
  }
  return root;
}

dom::DocumentPtr& BenchActions::require_work_doc() {
  if (!work_doc) throw std::runtime_error("テンプレートを適用する元の文書 (work_doc) がありません");
  return work_doc;
}

}  // namespace bench
