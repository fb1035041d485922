#pragma once
// Every message of a run, of folianth-gen and of the test bench, as a
// Diagnostic (platform/diagnostic.h formats its place) or, for the few lines
// that are no diagnostic, as a text. A message of a run is worded for the
// front end that shows it (message_language.h): the window shows the texts
// the generator's procedures are known by, in Japanese whatever the locale;
// folianth-gen speaks its locale's language, and its skeletons' load
// failures drop what the line's place and cause say already. The messages
// only folianth-gen gives are in its language, those only the window gives
// in Japanese.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dom/document.h"
#include "generator/message_language.h"
#include "platform/diagnostic.h"
#include "platform/file_error.h"

namespace generator {

// --- The entry list ("doc1.xml") ---

// "can't open " + path, with the parser's place and reason or the system's
// reason; for a text past the parser's limit, the entry that holds it and
// the limit.
platform::Diagnostic entry_list_not_loaded(Wording wording, const std::string& path, const dom::ParseError& error);
// The entry list has changed since the run that read it, whose tree the
// test bench asks for.
platform::Diagnostic entry_list_changed(Wording wording, const std::string& path);
// The child of the root at `position` (from 1), which stands at `line`, is
// a comment, text, ...
platform::Diagnostic entry_not_an_element(Wording wording, const std::string& path, std::size_t position,
                                          const dom::Node& node, int line);
// The entry at `position` has no child, so no title.
platform::Diagnostic entry_without_title(Wording wording, const std::string& path, std::size_t position, const dom::Node& entry);
// Warning: the entry at `line` bears the title of the one at `first_line`.
platform::Diagnostic duplicate_title(Wording wording, const std::string& path, int line, std::string_view title, int first_line);
// Warning: the child `child` of the entry at `line` holds the C1 control
// character `code_point` (U+0080 to U+009F).
platform::Diagnostic control_character(Wording wording, const std::string& path, int line, std::string_view child,
                                       char32_t code_point);
// Warning: the see-also reference at `line` on `page` names no entry's title.
platform::Diagnostic unmatched_reference(Wording wording, const std::string& path, int line, std::string_view text,
                                         std::string_view page);

// --- The skeletons ---

// The index skeleton failed to load. The window's text is the one the
// generator has always shown: the file name, "のロードに失敗しました ", then
// on lines of their own the parser's reason and "line: N" "pos: M".
platform::Diagnostic index_skeleton_not_loaded(Wording wording, const std::string& path,
                                               const dom::ParseError& error);
// The index skeleton holds `lines.size()` elements named `element` (the
// lines they start on), not one: placed at the second of them, or at the
// root element's line (`root_line`) when there is none.
platform::Diagnostic links_element_count(Wording wording, const std::string& path, std::string_view element,
                                         const std::vector<int>& lines, int root_line);
// The content skeleton failed to load. The window's text is the
// skeleton's own (skeleton::load_failure).
platform::Diagnostic content_skeleton_not_loaded(Wording wording, const std::string& path,
                                                 const dom::ParseError& error);
// The placeholder `placeholder` at `line` stands inside the raw-text element
// `raw_text_element` (script, style), where the entries' text would be
// markup or code.
platform::Diagnostic placeholder_in_raw_text(Wording wording, const std::string& path, int line, std::string_view placeholder,
                                             std::string_view raw_text_element);
// The placeholder `placeholder`, which a text or the links take the place
// of, is the skeleton's root element: a page cannot be text alone.
platform::Diagnostic placeholder_as_root(Wording wording, const std::string& path, int line, std::string_view placeholder);
// Warning: the placeholder `placeholder` occurs on each of `lines`, and
// pages, the first of them `first_page`, keep it unfilled because two or
// more of them were left when the page came to fill it.
platform::Diagnostic placeholder_repeated(Wording wording, const std::string& path, std::string_view placeholder,
                                          const std::vector<int>& lines, std::string_view first_page);
// Warning: no charset declaration, in the head at `line` or, without a
// head, in the skeleton whose root element is at `line`.
platform::Diagnostic charset_missing(Wording wording, const std::string& path, bool has_head, int line);
// Warning: the declaration at `line` names `charset`, which is not code
// page 932.
platform::Diagnostic charset_not_code_page_932(Wording wording, const std::string& path, int line, std::string_view charset);

// Warning: the skeleton's html element, at `line`, declares no language.
platform::Diagnostic language_missing(Wording wording, const std::string& path, int line);

// --- The output directory ---

// Warning: `count` pages an earlier, larger run left in `out_dir` that no
// link reaches, the first of them `first`.
platform::Diagnostic stale_pages_left(Wording wording, const std::string& out_dir, std::size_t count,
                                      std::string_view first);
// A file that could not be read or written, with the system's reason.
platform::Diagnostic file_failure(Wording wording, const platform::FileError& error);
// The run was given "" for a directory, which would stand for the current
// directory without saying so.
platform::Diagnostic empty_directory(Wording wording, bool input);

// --- The test bench ---
// Its sample files are named as it reads them ("doc1sj.xml"); `file` is ""
// for a document that came from none.

// The element `element` of `file` has no child, so no title to compare.
platform::Diagnostic sample_element_without_child(const std::string& file, const dom::Node& element);
// There is no document to make the "filename" attribute with.
platform::Diagnostic no_document_for_attribute();
// The sample `file` gave no root element, with the parser's place and
// reason.
platform::Diagnostic sample_without_root(const std::string& file, const dom::ParseError& error);
// The root element of `file` has no child to dump.
platform::Diagnostic sample_root_without_children(const std::string& file, const dom::Node& root);
// No entry of `file` is titled `title`, so `kept_file` was not written.
platform::Diagnostic tagged_entry_missing(const std::string& file, std::string_view title, std::string_view kept_file);
// No sample has been read yet: `first` by Command1 or `second` by loadXML.
platform::Diagnostic no_sample_read(std::string_view first, std::string_view second);
// "Process" before the generator window's first run.
platform::Diagnostic process_before_a_run();
// The template test has no source document.
platform::Diagnostic no_template_source();
// The template stylesheet has no root element.
platform::Diagnostic stylesheet_without_root();
// Error number 10 of the template test: `path` could not be loaded.
platform::Diagnostic template_file_not_loaded(const std::string& path);

// --- Two runs into one output directory ---

// What the window's status says meanwhile, and its tool tip.
std::string waiting_status();
std::string waiting_status_detail(std::string_view dir);

// --- folianth-gen ---

// Its name: the place of a problem that belongs to no file.
inline constexpr const char* program_name = "folianth-gen";

// --prune could not remove the page `path`.
platform::Diagnostic cannot_remove_page(const std::string& path, std::string reason);


}  // namespace generator
