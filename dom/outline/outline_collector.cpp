#include "dom/outline/outline_collector.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include "dom/detail/libxml_support.h"
#include "platform/ascii_text.h"

namespace dom {

namespace {

// libxml2 refuses deeper documents (256 levels) while it builds its tree, a
// check that a reader building no tree does not meet; an outline is for
// documents a few levels deep, so anything near that depth is left to
// Document::load.
constexpr int max_depth = 200;
// Likewise for a text past libxml2's limit on one text node: a run this long
// is left to Document::load.
constexpr std::size_t max_text_run = XML_MAX_TEXT_LENGTH / 2;

// Gathers one child of the root at a time from the parser's events, as the
// tree builder would make its nodes: a run of text is all the characters
// between two tags, dropped when it is white space alone, and an element's
// text is the runs kept inside it. Names and texts of the element in hand go
// into one buffer, reused for every element.
class OutlineCollector {
 public:
  OutlineCollector(xmlParserCtxt& context, const std::function<void(const OutlineElement&)>& use)
      : context_(context), use_(use) {}

  static xmlSAXHandler handlers();

  bool refused() const { return refused_; }
  bool closed() const { return depth_ == 0; }
  void rethrow_failure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr std::size_t text_node = static_cast<std::size_t>(-1);
  struct ChildRecord {
    std::size_t name_at;  // text_node for a text node
    std::size_t name_size;
    std::size_t text_at;
    std::size_t text_size;
    int line;
  };

  static OutlineCollector* of(void* context);
  template <class Step>
  static void guarded(void* context, Step step);

  static void on_start_element(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                               int nb_namespaces, const xmlChar** namespaces, int nb_attributes, int nb_defaulted,
                               const xmlChar** attributes);
  static void on_end_element(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri);
  static void on_characters(void* context, const xmlChar* text, int length);
  static void on_comment(void* context, const xmlChar* text);
  static void on_processing_instruction(void* context, const xmlChar* target, const xmlChar* data);
  static void on_not_represented(void* context, const xmlChar* name);
  static void on_cdata(void* context, const xmlChar* text, int length);
  static void on_internal_subset(void* context, const xmlChar* name, const xmlChar* external_id,
                                 const xmlChar* system_id);

  void start_element(std::string_view name, bool has_prefix, int nb_namespaces, int nb_attributes,
                     const xmlChar** attributes);
  void end_element();
  void characters(std::string_view text);
  void end_run();
  void hand_over_element();
  void refuse();
  int line() const;

  xmlParserCtxt& context_;
  const std::function<void(const OutlineElement&)>& use_;
  int depth_ = 0;  // elements open, the root being 1
  bool refused_ = false;
  std::exception_ptr failure_;

  std::string bytes_;
  std::size_t element_name_size_ = 0;
  int element_line_ = 0;
  std::vector<ChildRecord> records_;
  std::vector<OutlineChild> children_;

  bool in_run_ = false;
  bool run_has_content_ = false;
  std::size_t run_at_ = 0;
  int run_line_ = 0;
};

xmlSAXHandler OutlineCollector::handlers() {
  // The defaults keep what they do beyond building a tree (the document's
  // start and end, looking entities up); every event that would make a node
  // comes here.
  xmlSAXHandler handler{};
  xmlSAXVersion(&handler, 2);
  handler.startElementNs = &on_start_element;
  handler.endElementNs = &on_end_element;
  // One function for both, as in Document::load: libxml2 then never tells
  // ignorable white space apart.
  handler.characters = &on_characters;
  handler.ignorableWhitespace = &on_characters;
  handler.cdataBlock = &on_cdata;
  handler.comment = &on_comment;
  handler.processingInstruction = &on_processing_instruction;
  handler.reference = &on_not_represented;
  handler.internalSubset = &on_internal_subset;
  handler.externalSubset = &on_internal_subset;
  return handler;
}

OutlineCollector* OutlineCollector::of(void* context) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  auto* self = static_cast<OutlineCollector*>(parser->_private);
  // An entity's content would be parsed with a context of its own sharing
  // these handlers; such content is not represented.
  if (self && &self->context_ != parser) {
    self->refuse();
    return nullptr;
  }
  return self && !self->refused_ && !self->failure_ ? self : nullptr;
}

template <class Step>
void OutlineCollector::guarded(void* context, Step step) {
  OutlineCollector* self = of(context);
  if (!self) return;
  try {
    step(*self);
  } catch (...) {
    // Nothing may unwind through the parser: the parse stops here and the
    // failure is raised once it has returned.
    self->failure_ = std::current_exception();
    xmlStopParser(&self->context_);
  }
}

void OutlineCollector::on_start_element(void* context, const xmlChar* localname, const xmlChar* prefix,
                                        const xmlChar*, int nb_namespaces, const xmlChar**, int nb_attributes,
                                        int, const xmlChar** attributes) {
  guarded(context, [&](OutlineCollector& self) {
    self.start_element(reinterpret_cast<const char*>(localname), prefix != nullptr, nb_namespaces, nb_attributes,
                       attributes);
  });
}

void OutlineCollector::on_end_element(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  guarded(context, [](OutlineCollector& self) { self.end_element(); });
}

void OutlineCollector::on_characters(void* context, const xmlChar* text, int length) {
  guarded(context, [&](OutlineCollector& self) {
    self.characters(std::string_view(reinterpret_cast<const char*>(text), length > 0 ? length : 0));
  });
}

void OutlineCollector::on_comment(void* context, const xmlChar*) {
  // Before or after the root element a comment is no part of the root's
  // content.
  guarded(context, [](OutlineCollector& self) {
    if (self.depth_ > 0) self.refuse();
  });
}

void OutlineCollector::on_processing_instruction(void* context, const xmlChar*, const xmlChar*) {
  guarded(context, [](OutlineCollector& self) {
    if (self.depth_ > 0) self.refuse();
  });
}

void OutlineCollector::on_not_represented(void* context, const xmlChar*) {
  guarded(context, [](OutlineCollector& self) { self.refuse(); });
}

void OutlineCollector::on_cdata(void* context, const xmlChar*, int) {
  guarded(context, [](OutlineCollector& self) { self.refuse(); });
}

void OutlineCollector::on_internal_subset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  guarded(context, [](OutlineCollector& self) { self.refuse(); });
}

void OutlineCollector::start_element(std::string_view name, bool has_prefix, int nb_namespaces, int nb_attributes,
                                     const xmlChar** attributes) {
  // Namespaces change names and xml:space changes which text is kept: left
  // to the tree. Each attribute is five pointers, its prefix the second.
  if (has_prefix || nb_namespaces > 0) return refuse();
  for (int i = 0; i < nb_attributes; ++i) {
    if (attributes[5 * i + 1]) return refuse();
  }
  end_run();
  ++depth_;
  if (depth_ > max_depth) return refuse();
  if (depth_ == 2) {
    bytes_.clear();
    records_.clear();
    bytes_.append(name);
    element_name_size_ = name.size();
    element_line_ = line();
  } else if (depth_ == 3) {
    const std::size_t at = bytes_.size();
    bytes_.append(name);
    records_.push_back({at, name.size(), bytes_.size(), 0, line()});
  }
}

void OutlineCollector::end_element() {
  end_run();
  if (depth_ == 3) {
    ChildRecord& element = records_.back();
    element.text_size = bytes_.size() - element.text_at;
  } else if (depth_ == 2) {
    hand_over_element();
  }
  --depth_;
}

void OutlineCollector::characters(std::string_view text) {
  if (depth_ < 2) {
    // Directly under the root only white space, which the tree drops.
    if (!platform::is_xml_white_space(text)) refuse();
    return;
  }
  if (!in_run_) {
    in_run_ = true;
    run_has_content_ = false;
    run_at_ = bytes_.size();
    run_line_ = line();
  }
  if (!run_has_content_) run_has_content_ = !platform::is_xml_white_space(text);
  bytes_.append(text);
  if (bytes_.size() - run_at_ > max_text_run) refuse();
}

void OutlineCollector::end_run() {
  if (!in_run_) return;
  in_run_ = false;
  if (!run_has_content_) {
    bytes_.resize(run_at_);
    return;
  }
  // Inside a child element the run is already part of that child's text.
  if (depth_ == 2) records_.push_back({text_node, 0, run_at_, bytes_.size() - run_at_, run_line_});
}

void OutlineCollector::hand_over_element() {
  children_.clear();
  const std::string_view bytes = bytes_;
  for (const ChildRecord& record : records_) {
    std::string_view name = record.name_at == text_node ? std::string_view("#text")
                                                         : bytes.substr(record.name_at, record.name_size);
    children_.push_back({name, bytes.substr(record.text_at, record.text_size), record.line});
  }
  use_(OutlineElement{bytes.substr(0, element_name_size_), element_line_, children_});
}

void OutlineCollector::refuse() {
  if (refused_) return;
  refused_ = true;
  xmlStopParser(&context_);
}

int OutlineCollector::line() const {
  const int line = context_.input ? context_.input->line : 0;
  return line > 0 ? line : 0;
}

}  // namespace

bool parse_outline(xmlInputReadCallback read, void* source, const char* url, const char* encoding,
                   const std::function<void(const OutlineElement&)>& use) {
  prepare_libxml();
  LibxmlErrorCapture capture;
  ParserContextOwner context(xmlNewParserCtxt());
  if (!context) throw std::bad_alloc();
  *context->sax = OutlineCollector::handlers();
  OutlineCollector collector(*context, use);
  context->_private = &collector;
  XmlDocOwner parsed(xmlCtxtReadIO(context.get(), read, nullptr, source, url, encoding, xml_parse_options));
  collector.rethrow_failure();
  return parsed && context->wellFormed && !context->disableSAX && !collector.refused() && collector.closed() &&
         !capture.first();
}

}  // namespace dom
