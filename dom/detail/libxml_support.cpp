#include "dom/detail/libxml_support.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include <libxml/encoding.h>
#include <libxml/parser.h>

#include "platform/display_column.h"

#include "platform/code_page_names.h"

namespace dom {

namespace {

// libxml2 does not hand the generic handler the context it was given in
// every case, so the handlers find the capture of their thread here. It is
// set only while a capture is alive.
thread_local LibxmlErrorCapture* active_capture = nullptr;

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

}  // namespace

void prepare_libxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Every name of the family reads as code page 932, not as the plain
    // JIS table some of them would open: libxml2 looks aliases up in upper
    // case.
    for (std::string_view label : platform::code_page_932_labels) {
      std::string alias(label);
      for (char& c : alias) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      xmlAddEncodingAlias("CP932", alias.c_str());
    }
  });
}

LibxmlErrorCapture::LibxmlErrorCapture()
    : previous_structured_context_(xmlStructuredErrorContext),
      previous_structured_(xmlStructuredError),
      previous_generic_context_(xmlGenericErrorContext),
      previous_generic_(xmlGenericError),
      enclosing_(active_capture) {
  active_capture = this;
  xmlSetStructuredErrorFunc(this, &LibxmlErrorCapture::on_structured);
  xmlSetGenericErrorFunc(this, &LibxmlErrorCapture::on_generic);
}

LibxmlErrorCapture::~LibxmlErrorCapture() {
  xmlSetStructuredErrorFunc(previous_structured_context_, previous_structured_);
  xmlSetGenericErrorFunc(previous_generic_context_, previous_generic_);
  active_capture = enclosing_;
}

namespace {

// The display column of a complaint about the document itself, from the
// parser's text of its line (UTF-8, whatever the file's encoding); 0 when
// that line is not whole in the parser's buffer any more, or the complaint
// is about an entity's text.
int display_column_of(const xmlError* error) {
  if (error->domain != XML_FROM_PARSER || !error->ctxt || error->line < 1 || error->int2 < 1) return 0;
  const auto* context = static_cast<const xmlParserCtxt*>(error->ctxt);
  const xmlParserInput* input = context->input;
  if (context->inputNr != 1 || !input || !input->base || !input->cur || !input->end || input->line != error->line)
    return 0;
  const char* base = reinterpret_cast<const char*>(input->base);
  const char* cur = reinterpret_cast<const char*>(input->cur);
  const char* end = reinterpret_cast<const char*>(input->end);
  const char* start = cur;
  while (start > base && start[-1] != '\n') --start;
  // Text before the buffer's start was let go: the line may begin there.
  if (start == base && input->consumed != 0) return 0;
  const char* stop = cur;
  while (stop < end && *stop != '\n') ++stop;
  return platform::display_column(std::string_view(start, static_cast<std::size_t>(stop - start)), error->int2);
}

}  // namespace

std::optional<LibxmlComplaint> LibxmlErrorCapture::first() const {
  if (first_giving_up_) return first_giving_up_;
  if (first_fatal_) return first_fatal_;
  if (first_error_) return first_error_;
  if (first_warning_) return first_warning_;
  if (!generic_.empty()) return LibxmlComplaint{1, trimmed(generic_.c_str()), 0, 0};
  return std::nullopt;
}

void LibxmlErrorCapture::on_structured(void*, xmlErrorPtr error) {
  LibxmlErrorCapture* capture = active_capture;
  if (!capture || !error) return;
  auto& slot = error->code == XML_ERR_NO_MEMORY ? capture->first_giving_up_
               : error->level == XML_ERR_FATAL ? capture->first_fatal_
               : error->level == XML_ERR_ERROR ? capture->first_error_
                                               : capture->first_warning_;
  if (slot) return;
  slot = LibxmlComplaint{error->code, trimmed(error->message), error->line, error->int2,
                         display_column_of(error)};
}

void LibxmlErrorCapture::on_generic(void*, const char* format, ...) {
  LibxmlErrorCapture* capture = active_capture;
  if (!capture || !format || capture->generic_.size() > 4096) return;
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  capture->generic_ += buffer;
}

}  // namespace dom
