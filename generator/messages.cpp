/*
 * Words the problems of a run as Diagnostic values, or as plain strings for the waiting status.
 * The usual path is that say picks the pattern for the wording, fill puts the values into it, and
 * error_at or warning_at adds the file and line. The pattern must be translated before it is
 * filled, because the catalogue is searched by the English pattern. Load failures can also pass
 * through load_failure_at, which adds the column, the cause and the system error. The functions
 * keep no results between calls; the caller gets the finished value and decides what to do with
 * it.
 */
#include "generator/messages.h"

#include <cstdio>

#include "platform/directory_path.h"
#include "skeleton/load_failure.h"

namespace generator {
namespace {

using platform::Diagnostic;
using platform::Severity;

// A line of 0 or less becomes 0, which stands for no known line, so callers can pass on a parser's
// or a node's line unchecked. The column also starts at 0; load_failure_at and sample_without_root
// set it afterwards. Callers pass {} as the path when the problem belongs to no file.
Diagnostic error_at(const std::string& path, int line, std::string text, std::string cause = {}) {
  return {Severity::error, path, line > 0 ? line : 0, 0, std::move(text), std::move(cause)};
}

// The cause stays empty for a warning, so the text has to carry the whole explanation.
Diagnostic warning_at(const std::string& path, int line, std::string text) {
  return {Severity::warning, path, line > 0 ? line : 0, 0, std::move(text), {}};
}

// The parser's place of a load failure, where it gives one. The command
// line counts the column in display columns, as compilers do for editors;
// the window in characters, as the parser does.
Diagnostic load_failure_at(Wording wording, const std::string& path, const dom::ParseError& error,
                           std::string text) {
  Diagnostic diagnostic = error_at(path, error.line, std::move(text), skeleton::load_failure_cause(path, error));
  // A column means something only within a known line, so it stays 0 when the line does.
  if (diagnostic.line > 0 && error.linepos > 0) {
    // Falls back to linepos when no display column is set. With linepos 5 and display_column 9 the
    // command line reports 9 and the window 5.
    const bool display = wording == Wording::command_line && error.display_column > 0;
    diagnostic.column = display ? error.display_column : error.linepos;
  }
  diagnostic.system_error = error.system_error;
  return diagnostic;
}

// A path without a separator comes back whole; one that ends in a separator gives an empty name.
std::string file_name_of(const std::string& path) {
  const std::size_t separator = path.rfind(platform::path_separator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// What a child of the entry list's root is, when it is no element.
std::string node_kind(Wording wording, const dom::Node& node) {
  switch (node.nodeType()) {
    case dom::NODE_TEXT: return say(wording, "text");
    case dom::NODE_CDATA_SECTION: return say(wording, "CDATA section");
    case dom::NODE_COMMENT: return say(wording, "comment");
    case dom::NODE_PROCESSING_INSTRUCTION: return say(wording, "processing instruction");
    case dom::NODE_ENTITY_REFERENCE: return say(wording, "entity reference");
    // Other kinds carry the DOM's own type name, which is not looked up in the catalogue.
    default: return node.nodeTypeString();
  }
}

// "lines 3, 7"
std::string lines_text(Wording wording, const std::vector<int>& lines) {
  std::string numbers;
  for (const int line : lines) {
    if (!numbers.empty()) numbers += ", ";
    numbers += std::to_string(line);
  }
  return fill(say(wording, "lines %1$s"), {numbers});
}

std::string code_point_text(char32_t code_point) {
  // The longest result is "U+", eight hex digits and the closing zero, 11 bytes in all. Shorter
  // values are padded to four digits: 0x85 becomes "U+0085".
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

// What a browser shows for the C1 control character `code_point`: HTML
// reads a character reference to one as the character of Windows-1252 at
// that byte, and five bytes have none there. Empty for those.
std::string_view shown_by_browsers(char32_t code_point) {
  static constexpr std::string_view windows_1252[32] = {
      "€", "",  "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "",  "Ž", "",
      "",  "‘", "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "",  "ž", "Ÿ",
  };
  // This check keeps the index within the 32 places of the table: 0x80 gives 0 and 0x9F gives 31.
  // For 0x85 the index is 5, the ellipsis.
  if (code_point < 0x80 || code_point > 0x9f) return {};
  return windows_1252[code_point - 0x80];
}

// The failures platform::FileError names, as message ids of the catalogue.
[[maybe_unused]] constexpr const char* file_failures[] = {
    N_("cannot write"), N_("cannot replace"), N_("cannot open"), N_("cannot read"), N_("cannot lock")};

// Goes into the messages as an argument of fill, so the markup to copy is the same in every
// language and no translation can alter it.
constexpr std::string_view charset_meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>";

}  // namespace

// The case of a text that is too long comes first, because it has to be placed at the line in
// text_too_long_in and not at the parser's own place. It sets neither a column nor a system error;
// any other failure takes both from load_failure_at, where they are known.
Diagnostic entry_list_not_loaded(Wording wording, const std::string& path, const dom::ParseError& error) {
  const std::string text = fill(say(wording, "can't open %1$s"), {path});
  // The parser's own words name its function and a place inside the text.
  if (error.text_too_long_in > 0)
    return error_at(path, error.text_too_long_in, text,
                    say(wording, "the text of this entry is too long: one text may hold 10,000,000 bytes at most"));
  return load_failure_at(wording, path, error, text);
}

Diagnostic entry_list_changed(Wording wording, const std::string& path) {
  return error_at(path, 0, say(wording, "the entry list has changed since the last run: run again"));
}

// The position is shown as the caller counts it: a comment at position 3 reads "entry 3 is a
// comment, not an element". The line comes from the caller too, whereas entry_without_title asks
// the entry itself for it.
Diagnostic entry_not_an_element(Wording wording, const std::string& path, std::size_t position, const dom::Node& node,
                                int line) {
  return error_at(path, line,
                  fill(say(wording, "entry %1$s is a %2$s, not an element"),
                       {std::to_string(position), node_kind(wording, node)}));
}

Diagnostic entry_without_title(Wording wording, const std::string& path, std::size_t position,
                               const dom::Node& entry) {
  return error_at(path, entry.sourceLine(),
                  fill(say(wording, "entry %1$s <%2$s> has no child nodes (the first child node is the entry's title)"),
                       {std::to_string(position), entry.nodeName()}));
}

Diagnostic duplicate_title(Wording wording, const std::string& path, int line, std::string_view title,
                           int first_line) {
  return warning_at(path, line,
                    fill(say(wording, "title \"%1$s\" is the same as the entry's on line %2$s: see-also links reach "
                                      "only the first entry"),
                         {title, std::to_string(first_line)}));
}

Diagnostic control_character(Wording wording, const std::string& path, int line, std::string_view child,
                             char32_t code_point) {
  const std::string_view shown = shown_by_browsers(code_point);
  // An empty result needs a pattern of its own; the other one would show a pair of quotes with
  // nothing between them.
  if (shown.empty())
    return warning_at(path, line,
                      fill(say(wording, "<%1$s> holds the control character %2$s: browsers show nothing for it"),
                           {child, code_point_text(code_point)}));
  return warning_at(path, line,
                    fill(say(wording, "<%1$s> holds the control character %2$s: browsers show it as \"%3$s\""),
                         {child, code_point_text(code_point), shown}));
}

Diagnostic unmatched_reference(Wording wording, const std::string& path, int line, std::string_view text,
                               std::string_view page) {
  return warning_at(path, line, fill(say(wording, "see-also reference \"%1$s\" matches no entry (%2$s)"), {text, page}));
}

Diagnostic index_skeleton_not_loaded(Wording wording, const std::string& path, const dom::ParseError& error) {
  const std::string failed = fill(say(wording, "failed to load %1$s"), {file_name_of(path)});
  // The command line needs only the short text, since load_failure_at puts the place and the cause
  // into fields of their own. The window's text spells out the parser's reason and numbers as
  // well.
  if (wording == Wording::command_line) return load_failure_at(wording, path, error, failed);
  return load_failure_at(wording, path, error,
                         failed + " " + "\r" + error.reason + "\r" + "line: " + std::to_string(error.line) + "pos: " +
                             std::to_string(error.linepos));
}

Diagnostic links_element_count(Wording wording, const std::string& path, std::string_view element,
                               const std::vector<int>& lines, int root_line) {
  std::string text = fill(say(wording, "%1$s needs exactly 1 %2$s element, but %3$s were found"),
                          {file_name_of(path), element, std::to_string(lines.size())});
  if (lines.empty()) return error_at(path, root_line, text);
  return error_at(path, lines[1], text + " (" + lines_text(wording, lines) + ")");
}

Diagnostic content_skeleton_not_loaded(Wording wording, const std::string& path, const dom::ParseError& error) {
  if (wording == Wording::command_line)
    return load_failure_at(wording, path, error, fill(say(wording, "failed to load %1$s"), {file_name_of(path)}));
  // The window's wording is made entirely by the skeleton's own function, so say and fill play no
  // part in it.
  return skeleton::load_failure(path, error);
}

Diagnostic placeholder_in_raw_text(Wording wording, const std::string& path, int line, std::string_view placeholder,
                                   std::string_view raw_text_element) {
  return error_at(path, line,
                  fill(say(wording, "placeholder <%1$s> is inside a <%2$s> element: inside script and style the "
                                    "entry list's text would become script or style as it stands, so this skeleton "
                                    "cannot be used"),
                       {placeholder, raw_text_element}));
}

Diagnostic placeholder_as_root(Wording wording, const std::string& path, int line, std::string_view placeholder) {
  return error_at(path, line,
                  fill(say(wording, "placeholder <%1$s> is the root element: replaced by an entry's content it "
                                    "would leave the page without a root element, so this skeleton cannot be used"),
                       {placeholder}));
}

Diagnostic placeholder_repeated(Wording wording, const std::string& path, std::string_view placeholder,
                                const std::vector<int>& lines, std::string_view first_page) {
  return warning_at(path, lines.size() > 1 ? lines[1] : 0,
                    fill(say(wording, "placeholder <%1$s> occurs %2$s times (%3$s): not exactly once when a page "
                                      "comes to fill it, it is left unfilled on some pages (the first is %4$s)"),
                         {placeholder, std::to_string(lines.size()), lines_text(wording, lines), first_page}));
}

// Both patterns receive the same meta element; without a head the pattern also wraps it in one, so
// that the advice can be copied whole.
Diagnostic charset_missing(Wording wording, const std::string& path, bool has_head, int line) {
  if (!has_head) {
    return warning_at(path, line,
                      fill(say(wording, "no head element, so no charset is declared: the pages are written in "
                                        "Shift_JIS, so write <head>%1$s</head>"),
                           {charset_meta}));
  }
  return warning_at(path, line,
                    fill(say(wording, "the head declares no charset: the pages are written in Shift_JIS, so write "
                                      "%1$s in the head"),
                         {charset_meta}));
}

Diagnostic charset_not_code_page_932(Wording wording, const std::string& path, int line, std::string_view charset) {
  return warning_at(path, line,
                    fill(say(wording, "charset \"%1$s\" is declared, but the pages are written in Shift_JIS: write "
                                      "charset=Shift_JIS"),
                         {charset}));
}

// This text has no values and does not pass through fill, so a "%%" in a translation would be
// shown as two signs.
Diagnostic language_missing(Wording wording, const std::string& path, int line) {
  return warning_at(path, line,
                    say(wording, "the html element declares no language: screen readers choose their voice by it, "
                                 "so write <html lang=\"ja\"> (or the pages' language)"));
}

// For 3 pages, the first of them a.htm, the brackets hold "the first is a.htm"; for a single page
// they hold just its name.
Diagnostic stale_pages_left(Wording wording, const std::string& out_dir, std::size_t count, std::string_view first) {
  const std::string where =
      count > 1 ? fill(say(wording, "the first is %1$s"), {first}) : std::string(first);
  // The count is used twice: as a number it selects the singular or plural form, and as text it
  // fills the pattern.
  std::string text = fill(say_plural(wording, "%1$s page of an earlier run is left, which no link reaches (%2$s)",
                                     "%1$s pages of an earlier run are left, which no link reaches (%2$s)", count),
                          {std::to_string(count), where});
  // The hint names a command-line option, so the window's text ends without it. It is joined on as
  // it stands and brings its own colon.
  if (wording == Wording::command_line) text += say(wording, ": --prune removes them");
  return warning_at(out_dir, 0, text);
}

Diagnostic file_failure(Wording wording, const platform::FileError& error) {
  // The action is itself the message id, so it has to match an id listed in file_failures to have
  // a translation. On the command line gettext returns an unknown id unchanged.
  Diagnostic diagnostic = error_at(error.path(), 0, say(wording, error.action().c_str()), error.reason());
  diagnostic.system_error = error.error_number();
  return diagnostic;
}

Diagnostic empty_directory(Wording wording, bool input) {
  // An empty directory has no path to show as the place, so the command line shows the program's
  // name there and the window leaves it empty.
  if (wording == Wording::command_line)
    return error_at(program_name, 0,
                    input ? say(wording, "the input directory is an empty string")
                          : say(wording, "the output directory is an empty string"));
  return error_at({}, 0, input ? say(wording, "no input directory is given") : say(wording, "no output directory is given"));
}

// The test bench is the window's.

Diagnostic sample_element_without_child(const std::string& file, const dom::Node& element) {
  return error_at(file, element.sourceLine(),
                  fill(say(Wording::window, "element <%1$s> has no child nodes, so its title cannot be read"),
                       {element.nodeName()}));
}

Diagnostic no_document_for_attribute() {
  return error_at({}, 0, say(Wording::window, "there is no document to make the attribute filename with"));
}

Diagnostic sample_without_root(const std::string& file, const dom::ParseError& error) {
  Diagnostic diagnostic =
      error_at(file, error.line,
               file.empty() ? say(Wording::window, "the document has no root element")
                            : fill(say(Wording::window, "%1$s has no root element"), {file}));
  // With error code 0 the parser has no complaint to pass on, so the plain message is enough.
  // Otherwise its reason becomes the cause, and the column is added only beside a known line.
  if (error.errorCode == 0) return diagnostic;
  diagnostic.cause = error.reason;
  if (diagnostic.line > 0 && error.linepos > 0) diagnostic.column = error.linepos;
  return diagnostic;
}

Diagnostic sample_root_without_children(const std::string& file, const dom::Node& root) {
  return error_at(file, root.sourceLine(),
                  fill(say(Wording::window, "the root element <%1$s> has no child nodes"), {root.nodeName()}));
}

// No entry matched, so there is no line to point to and only the file is named.
Diagnostic tagged_entry_missing(const std::string& file, std::string_view title, std::string_view kept_file) {
  return error_at(file, 0,
                  fill(say(Wording::window, "no entry has the title \"%1$s\": %2$s was not written"),
                       {title, kept_file}));
}

Diagnostic no_sample_read(std::string_view first, std::string_view second) {
  return error_at({}, 0,
                  fill(say(Wording::window, "there is no document: read %1$s (Command1) or %2$s (loadXML) first"),
                       {first, second}));
}

Diagnostic process_before_a_run() {
  return error_at({}, 0,
                  say(Wording::window, "the generator window has not run yet, so there are no input and output "
                                       "directories: Process writes nothing"));
}

Diagnostic no_template_source() {
  return error_at({}, 0, say(Wording::window, "there is no document (work_doc) to apply the templates to"));
}

Diagnostic stylesheet_without_root() {
  return error_at({}, 0, say(Wording::window, "the stylesheet has no root element"));
}

// Takes no parse error, so the result names the file alone, without a line or a cause.
Diagnostic template_file_not_loaded(const std::string& path) {
  return error_at(path, 0, say(Wording::window, "error 10: could not be read"));
}

std::string waiting_status() { return say(Wording::window, "waiting"); }

std::string waiting_status_detail(std::string_view dir) {
  return fill(say(Wording::window, "another run is writing to %1$s; waiting until it ends"), {dir});
}

// The system's reason goes into the cause, which keeps the translated text free of values.
Diagnostic cannot_remove_page(const std::string& path, std::string reason) {
  return error_at(path, 0, say(Wording::command_line, "cannot remove"), std::move(reason));
}

}  // namespace generator
