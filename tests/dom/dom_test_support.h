#pragma once
// Parsing helpers shared by the document layer's tests.

#include <string_view>

#include <gtest/gtest.h>

#include "dom/document.h"

namespace dom_testing {

// A Document holding `text`; the test fails when it does not parse.
inline dom::DocumentPtr parsed(std::string_view text) {
  auto doc = dom::Document::create();
  EXPECT_TRUE(doc->loadXML(text)) << doc->parseError().reason << " in: " << text;
  return doc;
}

// The markup of the root element of `text` as the layer writes it back.
inline std::string round_trip(std::string_view text) {
  auto root = parsed(text)->documentElement();
  return root ? root->xml() : std::string();
}

}  // namespace dom_testing
