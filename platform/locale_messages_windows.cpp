#include "platform/locale_messages.h"

#include "platform/message_catalogue.h"
#include "platform/windows/user_language.h"

namespace platform {
namespace {

// The built-in catalogue of the only language besides English, read once:
// every caller hands over the same bytes.
const MessageCatalogue& japanese(const MessageCatalogues& catalogues) {
  static const MessageCatalogue catalogue(catalogues.japanese);
  return catalogue;
}

}  // namespace

// The catalogue is built in, so there is nothing to bind, and the texts are
// made in UTF-8 whatever the code pages say.
void use_the_users_language(const MessageCatalogues&) {}

std::string user_message(const MessageCatalogues& catalogues, const char* msgid) {
  if (!windows::user_reads_japanese()) return msgid;
  return std::string(japanese(catalogues).translate(msgid));
}

std::string user_message_plural(const MessageCatalogues& catalogues, const char* singular, const char* plural,
                                unsigned long n) {
  if (!windows::user_reads_japanese()) return n == 1 ? singular : plural;
  return std::string(japanese(catalogues).translate_plural(singular, plural, n));
}

}  // namespace platform
