#include "platform/locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <ostream>
#include <string_view>

namespace platform {
namespace {

iconv_t converter_of(void* converter) { return static_cast<iconv_t>(converter); }

bool is_utf8(std::string_view codeset) { return codeset == "UTF-8" || codeset == "utf8"; }

// The C locale's set: it names no character beyond ASCII, so the bytes of
// file names and titles go out as they are, as other programs print them
// there.
bool is_plain_c(std::string_view codeset) { return codeset == "ANSI_X3.4-1968" || codeset == "ASCII"; }

}  // namespace

LocaleText::LocaleText() {
  const char* codeset = ::nl_langinfo(CODESET);
  if (!codeset || is_utf8(codeset) || is_plain_c(codeset)) return;
  const iconv_t converter = ::iconv_open(codeset, "UTF-8");
  if (converter != reinterpret_cast<iconv_t>(-1)) converter_ = converter;
}

LocaleText::~LocaleText() {
  if (converter_) ::iconv_close(converter_of(converter_));
}

void LocaleText::write(std::ostream& out, std::string_view utf8) const {
  const std::string converted = (*this)(utf8);
  out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
}

std::string LocaleText::operator()(std::string_view utf8) const {
  if (!converter_) return std::string(utf8);
  const iconv_t converter = converter_of(converter_);
  std::string converted;
  converted.reserve(utf8.size() + 16);
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char buffer[256];
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = ::iconv(converter, &in, &in_left, &out, &out_left);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EILSEQ) {
      // A character the set cannot hold, or a byte that is no UTF-8.
      const auto lead = static_cast<unsigned char>(*in);
      std::size_t length = 1;
      if (lead >= 0xc2 && lead <= 0xdf) length = 2;
      else if (lead >= 0xe0 && lead <= 0xef) length = 3;
      else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
      bool whole = length <= in_left;
      for (std::size_t i = 1; whole && i < length; ++i) whole = (static_cast<unsigned char>(in[i]) & 0xc0) == 0x80;
      if (length > 1 && whole) {
        converted += '?';
      } else {
        converted += *in;
        length = 1;
      }
      in += length;
      in_left -= length;
    } else {
      // EINVAL: a character cut off at the end.
      converted.append(in, in_left);
      break;
    }
  }
  return converted;
}

}  // namespace platform
