#pragma once
// The messages of a program that speaks its user's language: the user's
// choice of language taken once at the start, the texts then looked up in
// the compiled catalogue of that language, and written in the character set
// the user's terminal shows.
//
// On POSIX systems the locale (LANG, LC_ALL, LANGUAGE) chooses, and gettext
// finds the catalogue in a directory of catalogues; on Windows the user's
// display language chooses, and the catalogue is the one built into the
// program.

#include <span>
#include <string>

namespace platform {

// The catalogues a program speaks from: those of the gettext domain
// `domain` (LANG/LC_MESSAGES/DOMAIN.mo), and `japanese`, the compiled
// Japanese catalogue the program holds, which must outlive the process's
// use of it.
struct MessageCatalogues {
  const char* domain = "";
  std::span<const unsigned char> japanese;
};

// Takes the user's language for the whole process: on POSIX the locale from
// the environment (setlocale), with `catalogues.domain` bound to the
// catalogues beside the program (the build tree's locale/) or in the
// installation's share/locale, and its texts and the system's (strerror)
// given in UTF-8. Call it once, first thing in main.
void use_the_users_language(const MessageCatalogues& catalogues);

// `msgid` in the user's language; `msgid` itself when there is no
// translation. "" gives the catalogue's header.
std::string user_message(const MessageCatalogues& catalogues, const char* msgid);
// `singular` or `plural` in the user's language, as `n` asks.
std::string user_message_plural(const MessageCatalogues& catalogues, const char* singular, const char* plural,
                                unsigned long n);

}  // namespace platform
