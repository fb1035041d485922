#include "platform/locale_messages.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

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

}  // namespace

void use_the_users_language(const MessageCatalogues& catalogues) {
  std::setlocale(LC_ALL, "");
  const std::string directory = catalogue_directory();
  if (!directory.empty()) ::bindtextdomain(catalogues.domain, directory.c_str());
  ::bind_textdomain_codeset(catalogues.domain, "UTF-8");
  // strerror's texts come from the C library's own catalogue.
  ::bind_textdomain_codeset("libc", "UTF-8");
}

std::string user_message(const MessageCatalogues& catalogues, const char* msgid) {
  return ::dgettext(catalogues.domain, msgid);
}

std::string user_message_plural(const MessageCatalogues& catalogues, const char* singular, const char* plural,
                                unsigned long n) {
  return ::dngettext(catalogues.domain, singular, plural, n);
}

}  // namespace platform
