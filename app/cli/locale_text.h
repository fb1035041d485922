#pragma once
// folianth-gen's language and character set, as the locale chose them: the
// message catalogue of its language, and its texts, made in UTF-8, written
// in the locale's character set (EUC-JP under ja_JP.eucJP, say).

#include <iconv.h>

#include <string>
#include <string_view>

namespace folianth_gen {

// Takes the locale from the environment (setlocale), binds the message
// catalogues folianth-gen finds beside itself (the build tree's locale/)
// or in the installation's share/locale, and has them and the system's
// texts (strerror) given in UTF-8, which LocaleText converts.
void use_the_locale();

// Converts UTF-8 into the character set of the locale in force when it was
// made; a character the set has no place for becomes "?", and a byte that
// is no UTF-8 (from a file name, say) is passed on as it is. Under the C
// locale's ASCII the bytes are passed on as they are.
class LocaleText {
 public:
  LocaleText();
  ~LocaleText();
  LocaleText(const LocaleText&) = delete;
  LocaleText& operator=(const LocaleText&) = delete;

  std::string operator()(std::string_view utf8) const;

 private:
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);  // none: the locale's set is UTF-8
};

}  // namespace folianth_gen
