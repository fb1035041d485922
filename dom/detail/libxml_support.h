#pragma once
// What every use of libxml2 in the document layer needs: the library set up
// once, owners that free its objects, and a guard that turns its complaints
// into data instead of lines on standard error.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <memory>
#include <optional>
#include <string>

namespace dom {

// The options of every parse of the layer, the tree builder's and the
// streamed reader's alike, so that both meet the same limits, read the same
// encodings and count lines alike. Nothing is read from the network; no
// external DTD or entity is read (XML_PARSE_NOENT would read external
// entities from local files); libxml2's limits on depth and entity expansion
// stay on (no XML_PARSE_HUGE). Entity references stay nodes and the tree
// builder expands the internal ones. libxml2's own tree is only read and
// freed, never changed, so its short texts may stand inside their nodes
// (XML_PARSE_COMPACT) instead of taking a block of memory each.
constexpr int xml_parse_options = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;

// Initialises libxml2 once per process. "Shift_JIS" and its other names then
// decode as Windows code page 932 does (～ as U+FF5E, ① and ㈱ defined),
// not by the strict JIS table.
void prepare_libxml();

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ParserContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct XPathContextFree {
  void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectFree {
  void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
struct NodeListFree {
  void operator()(xmlNode* list) const { xmlFreeNodeList(list); }
};
using XmlDocOwner = std::unique_ptr<xmlDoc, XmlDocFree>;
using ParserContextOwner = std::unique_ptr<xmlParserCtxt, ParserContextFree>;
using XPathContextOwner = std::unique_ptr<xmlXPathContext, XPathContextFree>;
using XPathObjectOwner = std::unique_ptr<xmlXPathObject, XPathObjectFree>;
using NodeListOwner = std::unique_ptr<xmlNode, NodeListFree>;

struct LibxmlComplaint {
  int code = 0;
  std::string message;  // trimmed
  int line = 0;
  int column = 0;
  // The column counted in display columns (platform/display_column.h), from
  // the parser's text of the line; 0 when that text is not at hand.
  int display_column = 0;
};

// While it lives, every complaint libxml2 makes on this thread is collected
// here and nothing is printed; the handlers in place before are restored
// afterwards.
class LibxmlErrorCapture {
 public:
  LibxmlErrorCapture();
  ~LibxmlErrorCapture();
  LibxmlErrorCapture(const LibxmlErrorCapture&) = delete;
  LibxmlErrorCapture& operator=(const LibxmlErrorCapture&) = delete;

  // The complaint that explains a failure best: the first one that made
  // libxml2 give up (out of memory, or a text past its limit, which it
  // reports as such and which ends the parse), else the first fatal error,
  // else the first error, else the first warning, else a generic message.
  std::optional<LibxmlComplaint> first() const;

 private:
  static void on_structured(void* context, xmlErrorPtr error);
  static void on_generic(void* context, const char* format, ...);

  std::optional<LibxmlComplaint> first_giving_up_;
  std::optional<LibxmlComplaint> first_fatal_;
  std::optional<LibxmlComplaint> first_error_;
  std::optional<LibxmlComplaint> first_warning_;
  std::string generic_;
  void* previous_structured_context_;
  xmlStructuredErrorFunc previous_structured_;
  void* previous_generic_context_;
  xmlGenericErrorFunc previous_generic_;
  LibxmlErrorCapture* enclosing_;
};

}  // namespace dom
