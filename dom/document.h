#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dom/node.h"

namespace platform {
class InputFile;
}

namespace dom {

// How the last load or loadXML failed. errorCode is 0 after a success.
struct ParseError {
  std::int32_t errorCode = 0;
  std::string reason;
  int line = 0;
  int linepos = 0;  // the column in characters, from 1
  // For a text longer than the parser takes (10,000,000 bytes): the line
  // of the child element of the root that holds it, 0 for one outside them
  // or for any other error.
  int text_too_long_in = 0;
  // The errno value of a file that could not be read; 0 otherwise.
  int system_error = 0;
  // linepos in display columns, as compilers count them for editors (a wide
  // character two, a tab to the next multiple of eight); 0 when unknown.
  int display_column = 0;
};

// An XML document: its children are an optional document type, comments and
// processing instructions, and at most one root element.
class Document final : public Node {
 public:
  // A new, empty Document.
  static DocumentPtr create();

  // Loading is always synchronous here; the flag is kept for callers that set
  // it as the component expects.
  bool async = true;

  // Replaces the document's content with the file at `path` (its declared
  // encoding honoured). False, with parseError set, for a file that cannot
  // be read or is not well-formed XML; then the document is empty. Never
  // throws for bad input. Nothing is read from the network, no external
  // entity or DTD is read; internal entities are expanded; a reference to an
  // entity that is external or undeclared stays an entity reference.
  bool load(const std::string& path);
  // As load, from a file the caller has opened: read whole from its first
  // byte, and named in the messages by the path it was opened by.
  bool load(const platform::InputFile& file);
  // As load, from text that is already text: a declared encoding is ignored.
  bool loadXML(std::string_view text);
  const ParseError& parseError() const { return parse_error_; }

  // The root element, or no node.
  NodePtr documentElement() const;
  // Makes `element` the root element, in the place of the old one.
  void setDocumentElement(const NodePtr& element);

  // The names of elements and attributes and the targets of processing
  // instructions must be XML names (a qualified name such as "xsl:value-of"
  // is one name); anything else ("", "a b", "1st", "x^y", a target "xml") is
  // refused with DomError, since it could not be read back.
  NodePtr createElement(std::string_view name);
  NodePtr createTextNode(std::string_view text);
  NodePtr createAttribute(std::string_view name);
  NodePtr createComment(std::string_view text);
  NodePtr createCDATASection(std::string_view text);
  NodePtr createProcessingInstruction(std::string_view target, std::string_view data);
  NodePtr createDocumentFragment();

  // Every element of the tree whose qualified name is `name` (exact case),
  // or every element for "*", which no element can bear as its name; in
  // document order, as a snapshot.
  NodeList getElementsByTagName(std::string_view name) const;

  // Writes the whole document to `path`: its XML declaration if it had one,
  // in its declared encoding (UTF-8 without one), replaced atomically.
  // platform::FileError when the file cannot be written.
  void save(const std::string& path) const;

  // The encoding the loaded text declared, or "".
  const std::string& declaredEncoding() const { return declared_encoding_; }

 private:
  struct Private {};

 public:
  explicit Document(Private);

 private:
  friend class Node;

  // `owned_bytes`, when given, is the string holding `bytes`; it is emptied
  // once they are parsed.
  bool parse(std::string_view bytes, const char* url, bool is_text, std::string* owned_bytes);
  void clear_content();
  NodePtr make_node(int type, std::string name, std::string_view value = {});
  DocumentPtr clone_document(bool deep) const;

  ParseError parse_error_;
  std::string xml_version_;        // "" when the text had no declaration
  std::string declared_encoding_;
  std::string standalone_;
};

}  // namespace dom
