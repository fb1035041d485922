#pragma once
// The language of a front end's messages. The texts are written in English
// and kept in Japanese in the message catalogue (po/ja.po): the window
// speaks Japanese whatever the locale, with the texts the generator has
// always shown; folianth-gen speaks the language its locale chose, through
// gettext, once it has called setlocale and bound message_domain.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace generator {

// The front end a message is worded for.
enum class Wording { window, command_line };

// The gettext domain of the messages: the catalogues are
// LOCALEDIR/LANG/LC_MESSAGES/folianth.mo.
inline constexpr const char* message_domain = "folianth";

// Marks a message id that the code looks up by a value it holds, so that
// xgettext finds it: the id itself.
constexpr const char* N_(const char* msgid) { return msgid; }

// `msgid` in the language of `wording`.
std::string say(Wording wording, const char* msgid);
// A message with a count: `singular` or `plural` in the language of
// `wording`, as `n` asks.
std::string say_plural(Wording wording, const char* singular, const char* plural, unsigned long n);

// The language `wording` speaks: "ja", "en", ... as its catalogue names it.
std::string message_language(Wording wording);

// `format` with "%1$s", "%2$s", ... replaced by the arguments of those
// numbers and "%%" by "%": the positions let a language order them its own
// way.
std::string fill(std::string_view format, std::initializer_list<std::string_view> arguments);

// The compiled Japanese catalogue the library holds.
std::span<const unsigned char> japanese_catalogue_bytes();

}  // namespace generator
