// The bytes are a sample file in the system code page: read by the bench's
// load_to_string and parsed as the bench parses it, and converted to program
// text and back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/bench_actions.h"
#include "dom/document.h"
#include "fuzz/fuzz_workspace.h"
#include "generator/run/module1.h"
#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"

namespace {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
      least = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool is_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// What load_to_string must give: each line, ended by CR or CR LF, converted
// on its own and followed by LF.
std::string lines_converted(std::string_view bytes) {
  std::string text;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\r', start);
    if (end == std::string_view::npos) end = bytes.size();
    text += platform::from_system_code_page(bytes.substr(start, end - start));
    text += '\n';
    start = end + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return text;
}

void check_code_page(std::string_view bytes) {
  const std::string text = platform::from_system_code_page(bytes);
  if (!is_utf8(text)) fuzzing::broken("from_system_code_page gave invalid UTF-8");
  if (is_ascii(bytes) && text != bytes) fuzzing::broken("ASCII changed on the way in");

  // Every character the code page yields can be written to it again, so
  // text read from it survives a round trip; U+FFFD, which stands for bytes
  // the code page does not define, has no place in it and would come back
  // as a character reference.
  const std::string written = platform::to_system_code_page(text);
  if (text.find("\xEF\xBF\xBD") == std::string::npos && platform::from_system_code_page(written) != text) {
    fuzzing::broken("text read from the code page did not survive a round trip");
  }

  // The bytes taken as program text: invalid UTF-8 becomes U+FFFD first.
  const std::string raw = platform::to_system_code_page(bytes);
  if (is_ascii(bytes) && raw != bytes) fuzzing::broken("ASCII changed on the way out");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing_support::TempDir dir;
  static const std::string path = dir.file("sample.xml");
  const std::string_view bytes = fuzzing::as_text(data, size);
  dir.write("sample.xml", bytes);

  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  bench::BenchActions bench(module, messages, trace);
  const std::string text = bench.load_to_string(path);
  if (!is_utf8(text)) fuzzing::broken("load_to_string gave invalid UTF-8");
  if (text != lines_converted(bytes)) fuzzing::broken("load_to_string did not give the lines of the file");

  dom::DocumentPtr doc = dom::Document::create();
  doc->async = false;
  doc->loadXML(text);

  check_code_page(bytes);
  return 0;
}
