// Where the children of the root end in a document's bytes, found by a scan
// of the markup: the same wherever the bytes are cut as they are fed, and
// nothing for what the scan does not stand for.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom/outline/root_child_spans.h"

namespace {

struct Spans {
  std::uint64_t content_begin = 0;
  std::vector<std::uint64_t> ends;
  bool operator==(const Spans&) const = default;
};

void PrintTo(const Spans& spans, std::ostream* os) {
  *os << spans.content_begin << ":";
  for (const std::uint64_t end : spans.ends) *os << " " << end;
}

// The spans of `bytes` fed in two parts, cut at `cut`; none when the scan
// does not stand for them.
std::optional<Spans> scanned(const std::string& bytes, std::size_t cut) {
  dom::RootChildScanner scanner;
  Spans spans;
  std::vector<std::size_t> ends;
  std::uint64_t offset = 0;
  for (const std::string& part : {bytes.substr(0, cut), bytes.substr(cut)}) {
    scanner.feed(part, ends);
    for (const std::size_t end : ends) spans.ends.push_back(offset + end);
    offset += part.size();
  }
  if (!scanner.finished()) return std::nullopt;
  spans.content_begin = scanner.content_begin();
  return spans;
}

// Where `marks` stand in `bytes`: each "|" is taken out and its place kept.
Spans spans_at_marks(std::string& bytes) {
  Spans spans;
  std::vector<std::uint64_t> places;
  for (std::size_t at = bytes.find('|'); at != std::string::npos; at = bytes.find('|', at)) {
    places.push_back(at);
    bytes.erase(at, 1);
  }
  spans.content_begin = places.front();
  spans.ends.assign(places.begin() + 1, places.end());
  return spans;
}

TEST(RootChildSpans, EndAfterEachChildOfTheRootWhereverTheBytesAreCut) {
  // "|" marks the end of the root's start tag, then the end of each child.
  const char* const documents[] = {
      "<list>|<e/>|\n  <e><title>t</title>x &lt; y > z</e>|\n</list>\n",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a > b --><?pi x?>\n<list a=\"1\">|"
      "<e a=\"/>\" b='>'><t/></e>|<e\n/>|</list><!-- after --><?after?>\n",
      "<?xml version='1.0' encoding='shift_jis'?><list>|<e>\x83\x5c\x95\x5c</e>|</list>",
      "<list/>|",
      "<list>|</list>",
      "<r>|<e><f><g>deep</g></f></e>|<e>\n\n</e >|</r >",
  };
  for (std::string bytes : documents) {
    const Spans expected = spans_at_marks(bytes);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) EXPECT_EQ(scanned(bytes, cut), expected) << bytes << " cut at " << cut;
  }
}

TEST(RootChildSpans, StandForNothingTheOutlineDoesNotStandFor) {
  const char* const documents[] = {
      "<!DOCTYPE list><list><e/></list>",
      "<list><!-- c --><e/></list>",
      "<list><e><!-- c --></e></list>",
      "<list><e><![CDATA[x]]></e></list>",
      "<list><?pi?><e/></list>",
      "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><list><e/></list>",
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><list><e/></list>",
      "\xFF\xFE<\0l\0/\0>\0",
      "<list><e/>",
      "<list><e/></list><list/>",
      "<list></e></list>",
      "",
  };
  for (const std::string bytes : documents) {
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) EXPECT_EQ(scanned(bytes, cut), std::nullopt) << bytes;
  }
}

}  // namespace
