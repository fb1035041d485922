// An html5 page made from a page the skeleton's operations built: its
// charset declarations made <meta charset="UTF-8"/>, its title led by its
// entry's, and its bytes in UTF-8 after the doctype.

#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "generator/pages/html5_page.h"

namespace {

dom::DocumentPtr parsed(const std::string& markup) {
  auto doc = dom::Document::create();
  EXPECT_TRUE(doc->loadXML(markup)) << doc->parseError().reason;
  return doc;
}

struct DeclarationCase {
  const char* skeleton;
  const char* page;
};

TEST(Html5Page, EveryCharsetDeclarationBecomesUtf8AndTheHeadGetsOne) {
  for (const DeclarationCase& c : {
           DeclarationCase{"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>"
                           "<title>t</title></head></html>",
                           "<html><head><meta charset=\"UTF-8\"/><title>t</title></head></html>"},
           DeclarationCase{"<html><head><title>t</title><META Charset=\"sjis\"/></head></html>",
                           "<html><head><title>t</title><meta charset=\"UTF-8\"/></head></html>"},
           DeclarationCase{"<html><head><meta HTTP-EQUIV=\"content-type\" content=\"x\"/><meta charset=\"a\"/></head></html>",
                           "<html><head><meta charset=\"UTF-8\"/><meta charset=\"UTF-8\"/></head></html>"},
           // None in the head: one goes first in it; one outside it is made
           // true too, but counts for nothing.
           DeclarationCase{"<html><head><title>t</title></head><body><meta charset=\"sjis\"/></body></html>",
                           "<html><head><meta charset=\"UTF-8\"/><title>t</title></head><body><meta charset=\"UTF-8\"/>"
                           "</body></html>"},
           DeclarationCase{"<html><head/><body/></html>", "<html><head><meta charset=\"UTF-8\"/></head><body></body></html>"},
           // No head: one is made first in the root element.
           DeclarationCase{"<html><body><p>x</p></body></html>",
                           "<html><head><meta charset=\"UTF-8\"/></head><body><p>x</p></body></html>"},
           DeclarationCase{"<html/>", "<html><head><meta charset=\"UTF-8\"/></head></html>"},
           // Other meta elements stay.
           DeclarationCase{"<html><head><meta name=\"viewport\" content=\"w\"/></head></html>",
                           "<html><head><meta charset=\"UTF-8\"/><meta name=\"viewport\" content=\"w\"/></head></html>"},
       }) {
    const dom::DocumentPtr page = parsed(c.skeleton);
    generator::declare_utf8(page);
    EXPECT_EQ(page->documentElement()->xml(), c.page) << c.skeleton;
  }
}

struct TitleCase {
  const char* page;
  const char* entry_title;
  const char* led;
};

TEST(Html5Page, TheTitleIsLedByTheEntrysTitle) {
  for (const TitleCase& c : {
           TitleCase{"<html><head><title>リファレンス マニュアル</title></head></html>", "open-file",
                     "<html><head><title>open-file — リファレンス マニュアル</title></head></html>"},
           TitleCase{"<html><head><title/></head></html>", "open-file",
                     "<html><head><title>open-file</title></head></html>"},
           // A skeleton whose title holds the entry's title already.
           TitleCase{"<html><head><title>open-file</title></head></html>", "open-file",
                     "<html><head><title>open-file</title></head></html>"},
           TitleCase{"<html><head><title>open-file — Manual</title></head></html>", "open-file",
                     "<html><head><title>open-file — Manual</title></head></html>"},
           TitleCase{"<html><head><title>open-files</title></head></html>", "open",
                     "<html><head><title>open — open-files</title></head></html>"},
           // Markup in the title is text in HTML; the text is what counts.
           TitleCase{"<html><head><title>M <b>x</b></title></head></html>", "a & b",
                     "<html><head><title>a &amp; b — M x</title></head></html>"},
           TitleCase{"<html><head><meta charset=\"UTF-8\"/></head></html>", "t",
                     "<html><head><meta charset=\"UTF-8\"/><title>t</title></head></html>"},
           TitleCase{"<html><body/></html>", "t", "<html><head><title>t</title></head><body></body></html>"},
       }) {
    const dom::DocumentPtr page = parsed(c.page);
    generator::lead_title(page, c.entry_title);
    EXPECT_EQ(page->documentElement()->xml(), c.led) << c.page;
  }
}

TEST(Html5Page, BytesAreTheDoctypeThenTheMarkupInUtf8) {
  EXPECT_EQ(generator::html5_page_bytes("<html>日本</html>"), "<!DOCTYPE html>\r\n<html>日本</html>\r\n");
}

}  // namespace
