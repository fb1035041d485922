#include "app/cli/locale_text.h"

#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "generator/message_language.h"

namespace folianth_gen {
namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// Where the catalogues are: the build tree keeps them beside the programs,
// an installation in share/locale beside bin/.
std::string catalogue_directory() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path beside = program.parent_path() / "locale";
  if (fs::is_directory(beside, error)) return beside.string();
  return (program.parent_path().parent_path() / "share" / "locale").string();
}

bool is_utf8(std::string_view codeset) { return codeset == "UTF-8" || codeset == "utf8"; }

// The C locale's set: it names no character beyond ASCII, so the bytes of
// file names and titles go out as they are, as other programs print them
// there.
bool is_plain_c(std::string_view codeset) { return codeset == "ANSI_X3.4-1968" || codeset == "ASCII"; }

}  // namespace

void use_the_locale() {
  std::setlocale(LC_ALL, "");
  const std::string directory = catalogue_directory();
  if (!directory.empty()) ::bindtextdomain(generator::message_domain, directory.c_str());
  ::bind_textdomain_codeset(generator::message_domain, "UTF-8");
  // strerror's texts come from the C library's own catalogue.
  ::bind_textdomain_codeset("libc", "UTF-8");
}

LocaleText::LocaleText() {
  const char* codeset = ::nl_langinfo(CODESET);
  if (!codeset || is_utf8(codeset) || is_plain_c(codeset)) return;
  converter_ = ::iconv_open(codeset, "UTF-8");
}

LocaleText::~LocaleText() {
  if (converter_ != no_converter) ::iconv_close(converter_);
}

std::string LocaleText::operator()(std::string_view utf8) const {
  if (converter_ == no_converter) return std::string(utf8);
  std::string converted;
  converted.reserve(utf8.size() + 16);
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char buffer[256];
  ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = ::iconv(converter_, &in, &in_left, &out, &out_left);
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

}  // namespace folianth_gen
