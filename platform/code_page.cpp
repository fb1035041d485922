#include "platform/code_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/code_page_names.h"
#include "platform/ascii_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

namespace platform {
namespace {

// Bytes the code page does not define would otherwise decode to U+001A,
// which is no XML character; U+FFFD keeps the text parseable.
void substitute_replacement_character(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                                      UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  static const UChar replacement = 0xFFFD;
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// Characters the encoding cannot hold become "&#x...;", as ICU's own
// escaping writes them. ICU's callback drops the characters Unicode calls
// default ignorable (U+00AD, U+200B, U+FEFF, the variation selectors, ...)
// without a trace; those are written as references too, so that nothing of
// the text is lost.
void escape_every_unmappable_as_xml(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                                    int32_t length, UChar32 code_point, UConverterCallbackReason reason,
                                    UErrorCode* status) {
  if (reason != UCNV_UNASSIGNED) {
    UCNV_FROM_U_CALLBACK_ESCAPE(context, args, units, length, code_point, reason, status);
    return;
  }
  char digits[16];
  const int written = std::snprintf(digits, sizeof digits, "&#x%X;", static_cast<unsigned>(code_point));
  UChar reference[16];
  for (int i = 0; i < written; ++i) reference[i] = static_cast<UChar>(digits[i]);
  const UChar* source = reference;
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteUChars(args, &source, reference + written, 0, status);
}

// One ICU converter.
class Converter {
 public:
  explicit Converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(name, &status);
    // "Shift_JIS" and "cp932" open with an ambiguous-alias warning, which
    // is a success code.
    if (U_FAILURE(status)) {
      if (converter_) ucnv_close(converter_);
      throw std::invalid_argument(std::string("unknown encoding: ") + name);
    }
  }
  ~Converter() {
    if (converter_) ucnv_close(converter_);
  }
  Converter(const Converter&) = delete;
  Converter(Converter&& other) noexcept : converter_(other.converter_) { other.converter_ = nullptr; }
  Converter& operator=(const Converter&) = delete;

  // Forgets what a conversion that failed half way left behind.
  void reset() { ucnv_reset(converter_); }

  // Characters the encoding cannot hold become "&#x...;". Every converter
  // ICU ships writes ASCII as ASCII, so the reference survives.
  void escape_unmappable_as_xml() {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter_, escape_every_unmappable_as_xml, UCNV_ESCAPE_XML_HEX, nullptr, nullptr,
                          &status);
    check(status, "cannot set up the converter");
  }

  void substitute_undefined_bytes() {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter_, substitute_replacement_character, nullptr, nullptr, nullptr, &status);
    check(status, "cannot set up the converter");
  }

  // Appends `text` converted to `out`.
  void from_unicode(std::u16string_view text, std::string& out) {
    // Most characters take one or two bytes; an escaped one takes up to ten
    // ("&#x10FFFF;"), and convert_all grows the buffer for that.
    convert_all(text, out, text.size() * 2 + 16,
                [this](char** target, char* limit, const UChar** source, const UChar* end, UErrorCode* status) {
                  ucnv_fromUnicode(converter_, target, limit, source, end, nullptr, true, status);
                });
  }

  // Appends `bytes` converted to `out`.
  void to_unicode(std::string_view bytes, std::u16string& out) {
    // A byte never yields more than one UTF-16 unit in code page 932.
    convert_all(bytes, out, bytes.size() + 16,
                [this](UChar** target, UChar* limit, const char** source, const char* end, UErrorCode* status) {
                  ucnv_toUnicode(converter_, target, limit, source, end, nullptr, true, status);
                });
  }

 private:
  static void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
  }

  // Runs one ICU conversion `step` over the whole of `input`, appending to
  // `out`, which starts with room for `estimate` more units and doubles
  // whenever the converter asks for more.
  template <typename Input, typename Output, typename Step>
  static void convert_all(Input input, Output& out, std::size_t estimate, Step step) {
    const std::size_t start = out.size();
    out.resize(start + estimate);
    auto* target = out.data() + start;
    const auto* source = input.data();
    const auto* source_end = source + input.size();
    for (;;) {
      UErrorCode status = U_ZERO_ERROR;
      step(&target, out.data() + out.size(), &source, source_end, &status);
      if (status != U_BUFFER_OVERFLOW_ERROR) {
        check(status, "cannot convert the text");
        break;
      }
      const std::size_t written = static_cast<std::size_t>(target - out.data());
      out.resize(out.size() * 2);
      target = out.data() + written;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
  }

  UConverter* converter_ = nullptr;
};

bool is_ascii_byte(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool is_ascii(std::string_view text) { return std::all_of(text.begin(), text.end(), is_ascii_byte); }

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot read the text: ") + u_errorName(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out(text.size() * 3, '\0');  // at most three bytes per unit
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot write the text: ") + u_errorName(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string encode(std::string_view text, const char* encoding) {
  Converter converter(encoding);
  converter.escape_unmappable_as_xml();
  std::string out;
  converter.from_unicode(utf8_to_utf16(text), out);
  return out;
}

// ICU's table for code page 932 comes from IBM and swaps the control codes
// 0x1A, 0x1C and 0x7F around; Windows maps each of them to itself. None of
// them is ever part of a double-byte character, so the text is converted in
// runs between them and they are copied as they are.
constexpr std::string_view control_codes_kept = "\x1A\x1C\x7F";

// Opening a converter costs more than converting a whole page, so the
// converters that write the system code page are kept for the next
// conversion: as many as threads have converted at once. A pool rather than
// one per thread: an object with a destructor kept per thread can outlive
// the thread's storage in some C++ runtimes (mingw's emulated thread
// storage is freed first), and a thread's end then crashes.
class EncoderPool {
 public:
  Converter take() {
    {
      const std::lock_guard lock(mutex_);
      if (!kept_.empty()) {
        Converter converter = std::move(kept_.back());
        kept_.pop_back();
        return converter;
      }
    }
    Converter opened(system_code_page);
    opened.escape_unmappable_as_xml();
    return opened;
  }
  // Nothing of one conversion is left in it for the next.
  void give_back(Converter converter) {
    converter.reset();
    const std::lock_guard lock(mutex_);
    kept_.push_back(std::move(converter));
  }

 private:
  std::mutex mutex_;
  std::vector<Converter> kept_;
};

EncoderPool& encoder_pool() {
  static EncoderPool pool;
  return pool;
}

// A converter of the pool, given back when it goes, even when a conversion
// failed.
class BorrowedEncoder {
 public:
  BorrowedEncoder() : converter_(encoder_pool().take()) {}
  ~BorrowedEncoder() { encoder_pool().give_back(std::move(converter_)); }
  BorrowedEncoder(const BorrowedEncoder&) = delete;
  BorrowedEncoder& operator=(const BorrowedEncoder&) = delete;
  Converter& get() { return converter_; }

 private:
  Converter converter_;
};

bool names_utf8(std::string_view name) {
  const std::string lower = ascii_lowered(name);
  return lower == "utf-8" || lower == "utf8";
}

}  // namespace

// Code page 932 writes ASCII as ASCII (0x5C is the backslash, as Windows
// has it, and the control codes above are kept), so only the runs of other
// characters go through the converter. UTF-8 never uses an ASCII byte
// inside a longer sequence, so the runs split no character.
std::string to_system_code_page(std::string_view text) {
  if (is_ascii(text)) return std::string(text);
  BorrowedEncoder borrowed;
  Converter& converter = borrowed.get();
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  auto at = text.begin();
  while (at != text.end()) {
    const auto other = std::find_if_not(at, text.end(), is_ascii_byte);
    out.append(at, other);
    at = std::find_if(other, text.end(), is_ascii_byte);
    if (other != at) converter.from_unicode(utf8_to_utf16(std::string_view(other, at)), out);
  }
  return out;
}

std::string from_system_code_page(std::string_view bytes) {
  if (is_ascii(bytes)) return std::string(bytes);
  Converter converter(system_code_page);
  converter.substitute_undefined_bytes();
  std::string_view rest = bytes;
  std::u16string wide;
  for (;;) {
    const std::size_t control = rest.find_first_of(control_codes_kept);
    converter.to_unicode(rest.substr(0, control), wide);
    if (control == std::string_view::npos) break;
    wide.push_back(static_cast<char16_t>(rest[control]));
    rest.remove_prefix(control + 1);
  }
  return utf16_to_utf8(wide);
}

std::string to_encoding(std::string_view text, std::string_view encoding_name) {
  if (names_code_page_932(encoding_name)) return to_system_code_page(text);
  if (names_utf8(encoding_name)) return std::string(text);
  // ICU opens its default converter for an empty name, and a name with a
  // NUL in it would be cut short.
  if (encoding_name.empty() || encoding_name.find('\0') != std::string_view::npos)
    throw std::invalid_argument("unknown encoding: " + std::string(encoding_name));
  return encode(text, std::string(encoding_name).c_str());
}

}  // namespace platform
