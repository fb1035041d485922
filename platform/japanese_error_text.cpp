/*
 * Turns an errno value into Japanese text by trying three sources in order. A fixed table comes
 * first and needs no locale; the C library's catalogue is asked next, and an empty string from it
 * means it had nothing Japanese to give. The last resort wraps the number and strerror's text in a
 * Japanese phrase, so the result is not empty.
 */
#include "platform/japanese_error_text.h"

#include <cerrno>
#include <cstring>

#include <locale.h>
#include <string.h>

namespace platform {
namespace {

const char* own_text(int error) {
  switch (error) {
    case ENOENT: return "そのようなファイルやディレクトリはありません";
    case EACCES: return "アクセスが拒否されました";
    case EPERM: return "その操作は許可されていません";
    case EISDIR: return "ディレクトリです";
    case ENOTDIR: return "ディレクトリではありません";
    case ENOSPC: return "デバイスに空き領域がありません";
#ifdef EDQUOT
    case EDQUOT: return "ディスク使用量の制限を超えました";
#endif
    case EFBIG: return "ファイルが大きすぎます";
    case EROFS: return "読み込み専用のファイルシステムです";
    case ELOOP: return "シンボリックリンクの階層が多すぎます";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case EMFILE: return "開いているファイルが多すぎます";
    case ENFILE: return "システム全体で開いているファイルが多すぎます";
    case EIO: return "入出力エラーです";
    case ENOMEM: return "メモリが足りません";
    case EBUSY: return "デバイスかリソースが使用中です";
    case EEXIST: return "ファイルがすでにあります";
    case EXDEV: return "別のデバイスをまたぐリンクです";
    case ENODEV: return "そのようなデバイスはありません";
    case ENXIO: return "そのようなデバイスかアドレスはありません";
#ifdef ETXTBSY
    case ETXTBSY: return "テキストファイルが使用中です";
#endif
#ifdef ESTALE
    case ESTALE: return "ファイルハンドルが古くなっています";
#endif
#ifdef ENOMEDIUM
    case ENOMEDIUM: return "メディアがありません";
#endif
    // Null sends the caller on to the next source.
    default: return nullptr;
  }
}

// From the C library's Japanese catalogue, through a locale made for this
// call alone: the process's own locale is left as it is. The Windows C
// library has no such catalogue.
#ifdef _WIN32
std::string catalogue_text(int) { return {}; }
#else
// Tells a translated text from an untranslated one: strerror_l answers in plain ASCII English when
// the locale has no catalogue for its messages.
bool has_non_ascii(const char* text) {
  for (; *text != '\0'; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return true;
  return false;
}

std::string catalogue_text(int error) {
  std::string text;
  for (const char* name : {"ja_JP.UTF-8", "ja_JP.utf8"}) {
    const locale_t japanese = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    // This spelling of the name is not installed; try the other.
    if (japanese == static_cast<locale_t>(0)) continue;
    const char* found = ::strerror_l(error, japanese);
    // Copied before the locale is freed, as the text may not outlive it.
    if (found != nullptr && has_non_ascii(found)) text = found;
    ::freelocale(japanese);
    // The first locale that opens decides, even if its text was rejected as ASCII.
    break;
  }
  return text;
}
#endif

}  // namespace

std::string japanese_error_text(int error) {
  if (const char* own = own_text(error)) return own;
  std::string text = catalogue_text(error);
  if (!text.empty()) return text;
  return "システムのエラー " + std::to_string(error) + " (" + std::strerror(error) + ")";
}

}  // namespace platform
