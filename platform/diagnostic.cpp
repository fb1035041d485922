#include "platform/diagnostic.h"

namespace platform {
namespace {

// `text` on one line: a line break (CR LF, CR or LF) becomes one blank, or
// none beside a blank, and blanks at either end are dropped (parsers end
// their reasons with a line break).
std::string one_line(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    if (c != '\r' && c != '\n') line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

const char* severity_name(Severity severity) { return severity == Severity::warning ? "warning" : "error"; }

}  // namespace

std::string place_text(const Diagnostic& diagnostic) {
  if (diagnostic.path.empty()) return {};
  std::string place = diagnostic.path;
  if (diagnostic.line > 0) {
    place += ':' + std::to_string(diagnostic.line);
    if (diagnostic.column > 0) place += ':' + std::to_string(diagnostic.column);
  }
  return place;
}

std::string command_line_text(const Diagnostic& diagnostic) {
  std::string line = one_line(place_text(diagnostic));
  if (!line.empty()) line += ": ";
  line += severity_name(diagnostic.severity);
  line += ": ";
  line += one_line(diagnostic.text);
  const std::string cause = one_line(diagnostic.cause);
  if (!cause.empty()) line += ": " + cause;
  return line;
}

std::string box_text(const Diagnostic& diagnostic) {
  std::string second = place_text(diagnostic);
  const std::string cause = one_line(diagnostic.cause);
  if (!cause.empty()) second += second.empty() ? cause : ": " + cause;
  if (second.empty()) return diagnostic.text;
  return diagnostic.text + '\r' + second;
}

}  // namespace platform
