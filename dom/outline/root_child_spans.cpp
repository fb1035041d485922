/*
 * Finds where elements end by following tags through a small state machine and counting depth.
 * State, depth, the open quote and the last bytes seen are members, so a feed may stop at any byte
 * and the next one resumes there. Scanning starts while the encoding is still undecided, so ends
 * already handed out may belong to a document refused later. A refusal is final, and finished
 * gives its answer after the last feed.
 */
#include "dom/outline/root_child_spans.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/ascii_text.h"

namespace dom {
namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The encodings whose multibyte characters hold no byte below 0x40, the
// markup's "<", ">", "/", "?", "!", "-" and quotes among them.
constexpr std::array<std::string_view, 10> scannable_encodings{
    "UTF-8", "UTF8", "Shift_JIS", "Shift-JIS", "SJIS", "Windows-31J", "CP932", "EUC-JP", "US-ASCII", "ISO-8859-1"};

// Whether `head` names an encoding the scan stands for; none when it needs
// more bytes to tell.
std::optional<bool> encoding_verdict(std::string_view head) {
  if (head.size() < utf8_mark.size() && utf8_mark.starts_with(head)) return std::nullopt;
  if (head.starts_with(utf8_mark)) head.remove_prefix(utf8_mark.size());
  constexpr std::string_view declaration_start = "<?xml";
  // Five bytes or fewer cannot show the white space that must follow "<?xml", so "<?xm" waits for
  // more, while "<root" can no longer become a declaration.
  if (head.size() <= declaration_start.size()) {
    if (head.empty() || declaration_start.starts_with(head)) return std::nullopt;
    return head.front() == '<';
  }
  // UTF-16 and UTF-32 begin with a mark or a zero byte, EBCDIC with no "<".
  if (head.front() != '<') return false;
  // A target that merely begins with these characters, as "<?xml-stylesheet" does, is no
  // declaration, so the default encoding stands.
  if (!head.starts_with(declaration_start) || !platform::is_xml_white_space(head.substr(5, 1))) return true;
  const std::size_t end = head.find("?>");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view declaration = head.substr(0, end);
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return true;
  // Steps over the 8 letters of the word, then over the equals sign and white space: in
  // encoding="UTF-8" at goes from 8 to 9, the quote.
  std::size_t at = name + 8;
  while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' || declaration[at] == '\r' ||
                                     declaration[at] == '\n' || declaration[at] == '='))
    ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return false;
  const std::size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return false;
  const std::string_view encoding = declaration.substr(at + 1, close - at - 1);
  return std::any_of(scannable_encodings.begin(), scannable_encodings.end(),
                     [&](std::string_view known) { return same_ignoring_case(known, encoding); });
}

}  // namespace

// An undecided head counts as no, as when a declaration is cut off before its "?>".
bool scannable_encoding(std::string_view head) { return encoding_verdict(head).value_or(false); }

// Pieces gather in head_ until there is a verdict or 1024 bytes are held; a head still undecided
// by then is refused. Each append takes at most the room left, so the subtraction cannot wrap.
void RootChildScanner::check_head(std::string_view bytes) {
  head_.append(bytes.substr(0, std::min(bytes.size(), most_head_bytes - head_.size())));
  const std::optional<bool> verdict = encoding_verdict(head_);
  if (!verdict && head_.size() < most_head_bytes) return;
  head_checked_ = true;
  head_.clear();
  if (!verdict.value_or(false)) refuse();
}

void RootChildScanner::feed(std::string_view bytes, std::vector<std::size_t>& ends) {
  ends.clear();
  // Judged before these bytes are scanned, so a refusal here yields no ends from them.
  if (!head_checked_ && state_ != State::refused) check_head(bytes);
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  // Just past the next `c` from `at`; none when these bytes hold none.
  const auto past = [&](char c) -> std::optional<std::size_t> {
    const void* found = std::memchr(data + at, c, size - at);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
  };
  // A tag's or comment's end closes an element or a markup; what follows it
  // is text.
  while (at < size && state_ != State::refused) {
    switch (state_) {
      case State::text: {
        const std::optional<std::size_t> next = past('<');
        at = next.value_or(size);
        if (!next) break;
        state_ = State::tag_open;
        break;
      }
      case State::tag_open: {
        const char c = data[at++];
        if (c == '/') {
          state_ = State::end_tag;
        } else if (c == '?' || c == '!') {
          // Only before or after the root: inside it the outline refuses
          // them, and a document type is not scanned.
          if (depth_ > 0) return refuse();
          state_ = c == '?' ? State::instruction : State::declaration;
          dashes_ = 0;
          // Cleared so that the opener's own characters cannot serve the closer: "<?>" does not
          // end an instruction, nor "<!-->" a comment.
          last_ = before_last_ = 0;
        } else if (c == '>' || root_closed_) {
          return refuse();
        } else {
          state_ = State::start_tag;
          last_ = c;
        }
        break;
      }
      case State::start_tag: {
        // Names and attributes up to a quote or the tag's end, at once.
        std::size_t end = at;
        while (end < size && data[end] != '>' && data[end] != '"' && data[end] != '\'') ++end;
        if (end > at) last_ = data[end - 1];
        at = end;
        if (at == size) break;
        const char c = data[at++];
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = State::quoted;
        } else if (c == '>') {
          state_ = State::text;
          // Counted from the document's start, while ends counts from this feed's: with 100 bytes
          // fed earlier and at 6, past is 106.
          const std::uint64_t past = offset_ + at;
          // An empty-element tag opens and closes at once, so depth_ stays put: at depth 0 it is
          // the whole root, at depth 1 a complete child.
          if (last_ == '/') {
            if (depth_ == 0) {
              root_seen_ = root_closed_ = true;
              content_begin_ = past;
            } else if (depth_ == 1) {
              ends.push_back(at);
            }
          } else {
            if (depth_ == 0) {
              root_seen_ = true;
              content_begin_ = past;
            }
            ++depth_;
          }
        }
        last_ = c;
        break;
      }
      case State::quoted: {
        const std::optional<std::size_t> next = past(quote_);
        at = next.value_or(size);
        if (!next) break;
        state_ = State::start_tag;
        // Recording the quote keeps a "/" at the end of the value from passing for the tag's own
        // closing slash.
        last_ = quote_;
        break;
      }
      case State::end_tag: {
        const std::optional<std::size_t> next = past('>');
        at = next.value_or(size);
        if (!next) break;
        state_ = State::text;
        if (depth_ == 0) return refuse();
        --depth_;
        // A child's end tag takes the depth from 2 to 1; a grandchild's goes from 3 to 2 and adds
        // nothing.
        if (depth_ == 1) ends.push_back(at);
        if (depth_ == 0) root_closed_ = true;
        break;
      }
      case State::declaration: {
        // The two dashes may arrive in separate feeds, hence the count; a document type fails on
        // its first letter.
        if (data[at++] != '-') return refuse();
        if (++dashes_ == 2) state_ = State::comment;
        break;
      }
      case State::comment:
      case State::instruction: {
        const char c = data[at++];
        const bool closed = state_ == State::comment ? c == '>' && last_ == '-' && before_last_ == '-'
                                                     : c == '>' && last_ == '?';
        before_last_ = last_;
        last_ = c;
        if (closed) state_ = State::text;
        break;
      }
      case State::refused:
        break;
    }
  }
  offset_ += size;
}

// The scan must rest between tags, so a comment left open after the root gives false, as does an
// encoding still undecided.
bool RootChildScanner::finished() const {
  return head_checked_ && state_ == State::text && root_seen_ && root_closed_ && depth_ == 0;
}

}  // namespace dom
