/*
 * Picks a message's text by wording: the window reads the built-in Japanese catalogue, the command
 * line asks gettext. Both results are copied into strings, and fill then puts the values into the
 * chosen pattern.
 */
#include "generator/message_language.h"

#include <libintl.h>

#include "platform/message_catalogue.h"

namespace generator {
namespace {

// Read once; it never changes.
const platform::MessageCatalogue& japanese() {
  static const platform::MessageCatalogue catalogue(japanese_catalogue_bytes());
  return catalogue;
}

}  // namespace

std::string say(Wording wording, const char* msgid) {
  if (wording == Wording::window) return std::string(japanese().translate(msgid));
  return ::dgettext(message_domain, msgid);
}

std::string say_plural(Wording wording, const char* singular, const char* plural, unsigned long n) {
  if (wording == Wording::window) return std::string(japanese().translate_plural(singular, plural, n));
  return ::dngettext(message_domain, singular, plural, n);
}

std::string message_language(Wording wording) {
  if (wording == Wording::window) return "ja";
  // The catalogue's header, the translation of "", names its language.
  const std::string_view header = ::dgettext(message_domain, "");
  const std::string_view field = "Language: ";
  const std::size_t at = header.find(field);
  if (at == std::string_view::npos) return "en";
  const std::size_t start = at + field.size();
  // With "Language: ja" and a line break at the start of the header, start is 10 and the length 12
  // - 10 = 2. Without a line break the huge length is cut at the header's end.
  return std::string(header.substr(start, header.find('\n', start) - start));
}

// Inserted arguments are not scanned again, so a "%1$s" inside a title stays as it is. A number
// beyond the arguments yields nothing, and a "%" that starts no known form is copied.
std::string fill(std::string_view format, std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(format.size() + 32);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      text += format[i];
    } else if (format[i + 1] == '%') {
      text += '%';
      ++i;
    } else if (format[i + 1] >= '1' && format[i + 1] <= '9' && format.substr(i + 2, 2) == "$s") {
      const std::size_t number = static_cast<std::size_t>(format[i + 1] - '1');
      if (number < arguments.size()) text += arguments.begin()[number];
      i += 3;  // the number, "$", "s"
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace generator
