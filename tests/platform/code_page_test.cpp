// Conversion between program text and code page 932 (and the encodings a
// document may declare).

#include "platform/code_page.h"

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::from_system_code_page;
using platform::to_encoding;
using platform::to_system_code_page;

struct RoundTrip {
  std::string text;   // UTF-8
  std::string bytes;  // code page 932
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CodePageRoundTrip, EncodesAndDecodesBack) {
  EXPECT_EQ(to_system_code_page(GetParam().text), GetParam().bytes);
  EXPECT_EQ(from_system_code_page(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageRoundTrip,
    testing::Values(RoundTrip{"完了", "\x8A\xAE\x97\xB9"},
                    RoundTrip{"～", "\x81\x60"},  // U+FF5E, as Windows maps it
                    RoundTrip{"①", "\x87\x40"}, RoundTrip{"㈱", "\x87\x8A"},
                    RoundTrip{"－", "\x81\x7C"},  // U+FF0D
                    RoundTrip{"ｱ", "\xB1"},      // half-width katakana: one byte
                    RoundTrip{"C:\\docs\\", "C:\\docs\\"},
                    RoundTrip{"<p a=\"1\">完了 ～ ① ㈱</p>\n",
                              "<p a=\"1\">\x8A\xAE\x97\xB9 \x81\x60 \x87\x40 \x87\x8A</p>\n"},
                    // Windows keeps these control codes as they are.
                    RoundTrip{"\x1A\x1C\x7F", "\x1A\x1C\x7F"}, RoundTrip{"完\x7F了", "\x8A\xAE\x7F\x97\xB9"},
                    RoundTrip{"", ""}));

struct Escape {
  std::string text;
  std::string bytes;
};

class CodePageEscape : public testing::TestWithParam<Escape> {};

TEST_P(CodePageEscape, WritesUnmappableCharactersAsReferences) {
  EXPECT_EQ(to_system_code_page(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageEscape,
    testing::Values(Escape{"\u2212", "&#x2212;"}, Escape{"\u301C", "&#x301C;"}, Escape{"¥", "&#xA5;"},
                    Escape{"café", "caf&#xE9;"},
                    Escape{"😀", "&#x1F600;"},  // one reference, not two surrogates
                    Escape{"完\u2212了", "\x8A\xAE&#x2212;\x97\xB9"},
                    Escape{"a\xFF" "b", "a&#xFFFD;b"},  // invalid UTF-8
                    Escape{"é\xE5\x8A", "&#xE9;&#xFFFD;"}));

struct Undefined {
  std::string bytes;
  std::string text;
};

class CodePageUndefinedBytes : public testing::TestWithParam<Undefined> {};

TEST_P(CodePageUndefinedBytes, BecomeReplacementCharacter) {
  EXPECT_EQ(from_system_code_page(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CodePageUndefinedBytes,
                         testing::Values(Undefined{"a\x81", "a\uFFFD"},            // lead byte at the end
                                         Undefined{"\x81 b", "\uFFFD b"},          // no valid trail byte
                                         Undefined{"\x85\x40", "\uFFFD"},          // unassigned pair
                                         Undefined{"\x81\x7F", "\uFFFD\x7F"},      // 0x7F is no trail byte
                                         Undefined{"\x8A\xAE\x81", "完\uFFFD"}));

TEST(CodePage, ConvertsLongTextWhole) {
  std::string text;
  std::string bytes;
  for (int i = 0; i < 100000; ++i) {
    text += "完了 ～ \u2212 x";
    bytes += "\x8A\xAE\x97\xB9 \x81\x60 &#x2212; x";
  }
  EXPECT_EQ(to_system_code_page(text), bytes);
  EXPECT_EQ(from_system_code_page(to_system_code_page("完了 ～ x")), "完了 ～ x");
}

struct EncodingName {
  std::string name;
  std::string bytes;  // of "完了 é"
};

class EncodingNames : public testing::TestWithParam<EncodingName> {};

TEST_P(EncodingNames, SelectTheConverter) { EXPECT_EQ(to_encoding("完了 é", GetParam().name), GetParam().bytes); }

const std::string cp932 = "\x8A\xAE\x97\xB9 &#xE9;";

INSTANTIATE_TEST_SUITE_P(
    Names, EncodingNames,
    testing::Values(EncodingName{"Shift_JIS", cp932}, EncodingName{"shift_jis", cp932},
                    EncodingName{"SHIFT-JIS", cp932}, EncodingName{"SJIS", cp932}, EncodingName{"x-sjis", cp932},
                    EncodingName{"MS932", cp932}, EncodingName{"cp932", cp932},
                    EncodingName{"Windows-31J", cp932}, EncodingName{"UTF-8", "完了 é"},
                    EncodingName{"utf8", "完了 é"},
                    EncodingName{"EUC-JP", "\xB4\xB0\xCE\xBB \x8F\xAB\xB1"},
                    EncodingName{"ISO-8859-1", "&#x5B8C;&#x4E86; \xE9"},
                    EncodingName{"US-ASCII", "&#x5B8C;&#x4E86; &#xE9;"}));

TEST(EncodingNames, UnknownNameIsRejected) {
  for (const char* name : {"no-such-encoding", ""}) {
    EXPECT_THROW(to_encoding("x", name), std::invalid_argument) << name;
  }
}

// The characters Unicode calls default ignorable, which a converter may
// drop as if they were never there, are written as references like every
// other character the code page lacks.
TEST(CodePage, DefaultIgnorableCharactersBecomeReferences) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\u00ADb", "a&#xAD;b"},        {"\u200B", "&#x200B;"},  {"\u200D", "&#x200D;"},
      {"\uFEFF\u5B8C", "&#xFEFF;\x8A\xAE"}, {"\u034F", "&#x34F;"},  {"\u2060", "&#x2060;"},
      {"\uFE00", "&#xFE00;"},          {"\uFE0F", "&#xFE0F;"},  {"\U000E0100", "&#xE0100;"},
      {"\u180B", "&#x180B;"},          {"\u3164", "&#x3164;"},  {"\uFFA0", "&#xFFA0;"},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(to_system_code_page(text), bytes) << bytes;
}

// Every Unicode scalar value outside ASCII, each on a line of its own:
// none may vanish. A character comes out either as bytes of the code page
// or as the reference to itself. Line feeds never stand inside a
// double-byte character, so the lines stay apart.
TEST(CodePage, NoCharacterOfTheWholeRangeIsLost) {
  std::string text;
  std::vector<char32_t> code_points;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    code_points.push_back(c);
    if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    if (c >= 0x80) text += static_cast<char>(0x80 | (c & 0x3F));
    text += '\n';
  }
  const std::string bytes = to_system_code_page(text);
  std::size_t line = 0;
  std::size_t start = 0;
  std::size_t lost = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
    ASSERT_LT(line, code_points.size());
    const std::string piece = bytes.substr(start, end - start);
    char reference[16];
    std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(code_points[line]));
    if (piece.empty() || (piece.front() == '&' && piece != reference)) {
      if (++lost <= 10) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code_points[line]) << ": " << piece;
    }
    ++line;
    start = end + 1;
  }
  EXPECT_EQ(line, code_points.size());
  EXPECT_EQ(lost, 0u);
}

}  // namespace
