#pragma once
// Texts made in UTF-8, shown in the character set of the user's terminal:
// on POSIX systems the locale's (EUC-JP under ja_JP.eucJP, say); on Windows
// a console gets them as UTF-16, a file or a pipe as UTF-8.

#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-8 into the character set of the locale in force when it was
// made (use_the_users_language first); a character the set has no place for
// becomes "?", and a byte that is no UTF-8 (from a file name, say) is passed
// on as it is. Under the C locale's ASCII the bytes are passed on as they
// are. On Windows the text stays UTF-8 and write() chooses.
class LocaleText {
 public:
  LocaleText();
  ~LocaleText();
  LocaleText(const LocaleText&) = delete;
  LocaleText& operator=(const LocaleText&) = delete;

  std::string operator()(std::string_view utf8) const;

  // `utf8` on `out` in one write, as the terminal takes it: a line must not
  // be torn by another writer. `out` is std::cout, std::cerr or any other
  // stream, which gets the converted bytes.
  void write(std::ostream& out, std::string_view utf8) const;

 private:
  void* converter_ = nullptr;  // none: the text is passed on as it is
};

}  // namespace platform
