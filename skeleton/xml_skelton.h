#pragma once
// A skeleton: an HTML page written as well-formed XML whose placeholder
// elements stand where generated content goes. A placeholder is found by its
// whole tag name (case counts) and counts only when exactly one element of
// the document bears that name.

#include <string>
#include <string_view>
#include <vector>

#include "dom/document.h"
#include "platform/message_service.h"
#include "platform/text_file.h"

namespace skeleton {

class xml_skelton {
 public:
  explicit xml_skelton(platform::MessageService& messages);

  // The root element, or no node (also before the first load).
  dom::NodePtr getTop() const;
  // The skeleton's own Document, or no document before the first load.
  dom::DocumentPtr getDoc() const { return doc_; }

  // Gives the skeleton a new Document and loads `fullpath` into it. On
  // failure shows "<fullpath>のロードに失敗しました <code>", and on a second
  // line the place and the cause (load_failure), and returns false; the
  // skeleton then holds the empty new Document.
  bool load(const std::string& fullpath);
  // As load, from a file the caller has opened, named by its path.
  bool load(const platform::InputFile& file);
  // Gives the skeleton a new Document that is a deep copy of the one
  // `source` loaded, as a load of the same file would give it, so that one
  // parse can serve many pages. False, showing nothing, when `source` holds
  // no root element.
  bool load_copy_of(const xml_skelton& source);

  bool link_element(dom::NodePtr& rNode) const;
  // True and `rNode` set when exactly one element is named `str`; otherwise
  // false and `rNode` as it was.
  bool search_element(std::string_view str, dom::NodePtr& rNode) const;
  // Puts a text node holding `text` in the place of the placeholder.
  bool replace_emptag_to_text(std::string_view tagname, std::string_view text);
  // Puts a new element `newname` holding only `newtext` in the place of the
  // placeholder `name` (its attributes and content go with it).
  bool replace_element(std::string_view name, std::string_view newname, std::string_view newtext);
  // Writes the root element as one line of text in the system code page,
  // replacing the file atomically. A Document without a root element raises
  // dom::DomError before the file is touched; a write that fails raises
  // platform::FileError.
  bool save(const std::string& fullpath) const;
  // As save, telling the writer what is known of the file beforehand.
  bool save(const std::string& fullpath, platform::PriorFile target) const;
  // Appends `sep` (unless empty) and an anchor to the "link" placeholder,
  // which stays in place. An empty `linkto_url` gives an anchor without
  // "href".
  bool add_a_link(std::string_view linkto_url, std::string_view text, std::string_view sep);
  // Puts the links of `arr` (pairs: text, target) in the place of the "link"
  // placeholder, " | " between two, and removes the placeholder. A pair with
  // an empty target gives an anchor without "href"; a list of odd length
  // raises std::out_of_range at its last text.
  bool add_links(const std::vector<std::string>& arr);

 private:
  void set_attribute(const dom::NodePtr& element, std::string_view name, std::string_view value);
  dom::NodePtr make_anchor(std::string_view target, std::string_view link_text);
  dom::NodePtr make_text(std::string_view text);

  platform::MessageService* messages_;
  dom::DocumentPtr doc_;
};

}  // namespace skeleton
