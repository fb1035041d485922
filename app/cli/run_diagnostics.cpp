#include "app/cli/run_diagnostics.h"

#include <cctype>
#include <utility>
#include <vector>

#include "platform/directory_path.h"

namespace folianth_gen {
namespace {

constexpr const char* input_files[] = {"doc1.xml", "index-skel.xml", "cont-skel2.xml"};

// The length of the output file name at the start of `text`: "index.html"
// or a page, "a" + digits + ".html"; 0 when there is none.
std::size_t output_name_length(std::string_view text) {
  if (text.starts_with("index.html")) return std::string_view("index.html").size();
  if (!text.starts_with('a')) return 0;
  std::size_t end = 1;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == 1 || !text.substr(end).starts_with(".html")) return 0;
  return end + std::string_view(".html").size();
}

// A whole number of decimal digits at the start of `text`, its length in
// `length`; 0 when there is none.
int leading_number(std::string_view text, std::size_t& length) {
  int number = 0;
  length = 0;
  while (length < text.size() && std::isdigit(static_cast<unsigned char>(text[length])) && number < 100000000)
    number = number * 10 + (text[length++] - '0');
  return number;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// A line "line: N" with an optional "pos: M" after it, as the index
// skeleton's message gives the parser's place.
bool read_place_line(std::string_view line, platform::Diagnostic& diagnostic) {
  if (!line.starts_with("line: ")) return false;
  std::size_t length = 0;
  const int number = leading_number(line.substr(6), length);
  if (length == 0) return false;
  std::string_view rest = line.substr(6 + length);
  int column = 0;
  if (rest.starts_with("pos: ")) {
    std::size_t column_length = 0;
    column = leading_number(rest.substr(5), column_length);
    if (column_length == 0) return false;
    rest = rest.substr(5 + column_length);
  }
  if (!rest.empty()) return false;
  diagnostic.line = number;
  diagnostic.column = number > 0 ? column : 0;
  return true;
}

// A closing " (line: N)" of a message: the line it gives, the note cut off.
void take_line_note(std::string& text, platform::Diagnostic& diagnostic) {
  const std::size_t at = text.rfind(" (line: ");
  if (at == std::string::npos || !text.ends_with(")")) return;
  std::size_t length = 0;
  const int number = leading_number(std::string_view(text).substr(at + 8), length);
  if (length == 0 || at + 8 + length + 1 != text.size()) return;
  diagnostic.line = number;
  text.erase(at);
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The system's own words in the document layer's reason for a file it could
// not read, 'cannot open "PATH": REASON' or 'cannot read "PATH": REASON':
// the diagnostic names the file already. Empty for any other reason (the
// parser's).
std::string reading_failure(const std::string& reason) {
  if (!reason.starts_with("cannot open \"") && !reason.starts_with("cannot read \"")) return {};
  const std::size_t end = reason.find("\": ", 13);
  return end == std::string::npos ? std::string() : reason.substr(end + 3);
}

}  // namespace

std::string user_path(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != platform::path_separator) path += platform::path_separator;
  return path += name;
}

RunPlaces::RunPlaces(std::string input_dir, std::string output_dir)
    : input_dir_(std::move(input_dir)),
      output_dir_(std::move(output_dir)),
      in_dir_(platform::directory_path(input_dir_)),
      out_dir_(platform::directory_path(output_dir_)) {}

std::string RunPlaces::file_named_at_start(std::string_view text) const {
  for (const std::string_view name : input_files) {
    if (text.starts_with(in_dir_ + std::string(name)) || text.starts_with(name)) return user_path(input_dir_, name);
  }
  if (text.starts_with(out_dir_)) {
    const std::string_view rest = text.substr(out_dir_.size());
    if (const std::size_t length = output_name_length(rest)) return user_path(output_dir_, rest.substr(0, length));
  }
  if (const std::size_t length = output_name_length(text)) return user_path(output_dir_, text.substr(0, length));
  return {};
}

platform::Diagnostic RunPlaces::of_message(const std::string& text) const {
  platform::Diagnostic diagnostic;
  diagnostic.path = file_named_at_start(text);
  if (diagnostic.path.empty()) diagnostic.path = program_name;
  std::vector<std::string> lines = lines_of(text);
  std::string first = trimmed(lines.front());
  take_line_note(first, diagnostic);
  diagnostic.text = first;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string line = trimmed(lines[i]);
    if (line.empty() || read_place_line(line, diagnostic)) continue;
    if (!diagnostic.cause.empty()) diagnostic.cause += ' ';
    diagnostic.cause += line;
  }
  if (const std::string reason = reading_failure(diagnostic.cause); !reason.empty()) diagnostic.cause = reason;
  return diagnostic;
}

platform::Diagnostic RunPlaces::of_entry_list_error(const generator::EntryListError& error) const {
  platform::Diagnostic diagnostic;
  diagnostic.path = user_path(input_dir_, "doc1.xml");
  diagnostic.text = error.what();
  const dom::ParseError& parse_error = error.parse_error();
  const std::string reason = trimmed(parse_error.reason);
  if (std::string system_reason = reading_failure(reason); !system_reason.empty()) {
    diagnostic.cause = std::move(system_reason);
    return diagnostic;
  }
  diagnostic.cause = reason;
  diagnostic.line = parse_error.line;
  diagnostic.column = parse_error.line > 0 ? parse_error.linepos : 0;
  return diagnostic;
}

platform::Diagnostic RunPlaces::of_file_error(const platform::FileError& error) const {
  platform::Diagnostic diagnostic;
  const std::string& path = error.path();
  diagnostic.path = path.starts_with(out_dir_)  ? user_path(output_dir_, std::string_view(path).substr(out_dir_.size()))
                    : path.starts_with(in_dir_) ? user_path(input_dir_, std::string_view(path).substr(in_dir_.size()))
                                                : path;
  // what() is "PATH: WHAT FAILED: REASON".
  std::string what = error.what();
  if (what.starts_with(path + ": ")) what.erase(0, path.size() + 2);
  const std::size_t colon = what.find(": ");
  diagnostic.text = what.substr(0, colon);
  if (colon != std::string::npos) diagnostic.cause = what.substr(colon + 2);
  return diagnostic;
}

platform::Diagnostic RunPlaces::of_unmatched(const generator::UnmatchedReference& reference) const {
  platform::Diagnostic diagnostic;
  diagnostic.severity = platform::Severity::warning;
  diagnostic.path = user_path(input_dir_, "doc1.xml");
  diagnostic.line = reference.line;
  diagnostic.text = "関連項目 \"" + reference.text + "\" に一致する項目がありません (" + reference.page + ")";
  return diagnostic;
}

void DiagnosticMessages::show(const std::string& text) { print(*out_, places_->of_message(text)); }

void print(std::ostream& out, const platform::Diagnostic& diagnostic) {
  // One write a line: standard error is unbuffered, and a line must not be
  // torn by another writer.
  const std::string line = platform::command_line_text(diagnostic) + '\n';
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
}

}  // namespace folianth_gen
