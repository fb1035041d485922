#pragma once
// Where each child element of the root ends in a document's bytes, found by
// a scan of the markup without parsing it: the bytes before the first child
// (up to the end of the root's start tag), then one span per child (the
// white space before it, the element itself), then the rest. Fed in pieces
// of any size, so a file is scanned as it is read.
//
// The scan is exact for a well-formed document in an encoding where the
// bytes of "<", ">", "/", "?", "!", "-" and the quotes never occur inside a
// multibyte character (UTF-8, Shift_JIS, EUC-JP, ASCII, ISO-8859-1), and
// whose root holds no comment, processing instruction or CDATA section, and
// no document type: the documents an outline (outline.h) stands for. It
// gives no spans for anything else; for a document that is not well-formed
// its spans mean nothing, so they are trusted only beside a parse.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dom {

class RootChildScanner {
 public:
  // Scans the next `bytes`; `ends`, cleared first, receives the offsets
  // within `bytes` just past each child of the root that ends in them.
  void feed(std::string_view bytes, std::vector<std::size_t>& ends);
  // Whether the bytes fed so far are a whole document the scan stands for.
  bool finished() const;
  // The offset of the first byte after the root's start tag, once fed.
  std::uint64_t content_begin() const { return content_begin_; }

 private:
  enum class State {
    text,           // between tags
    tag_open,       // just after "<"
    start_tag,      // inside a start tag, outside quotes
    quoted,         // inside an attribute value
    end_tag,        // inside an end tag
    declaration,    // after "<!": a comment's "--" must follow
    comment,        // inside "<!--"
    instruction,    // inside "<?"
    refused,
  };
  void refuse() { state_ = State::refused; }
  // Takes the document's first bytes until they tell its encoding.
  void check_head(std::string_view bytes);
  static constexpr std::size_t most_head_bytes = 1024;

  State state_ = State::text;
  std::uint64_t offset_ = 0;  // of the first byte of the next feed
  std::uint64_t content_begin_ = 0;
  int depth_ = 0;
  bool root_seen_ = false;
  bool root_closed_ = false;
  bool head_checked_ = false;
  std::string head_;
  char quote_ = 0;
  char last_ = 0;         // the byte before the one in hand, in a tag
  char before_last_ = 0;  // and the one before it, in a comment
  int dashes_ = 0;        // of "<!--" seen after "<!"
};

// Whether the document's start (its first bytes, up to the end of its XML
// declaration if it has one) names an encoding the scan stands for; no
// declaration means UTF-8.
bool scannable_encoding(std::string_view head);

}  // namespace dom
