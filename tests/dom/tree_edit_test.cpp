// Text, tree edits and what they refuse, cross-document moves, element
// lookup by name, cloning and deep trees.

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom/single_element.h"
#include "dom_test_support.h"

namespace {

using dom_testing::parsed;

// Edits trees through the node interface and checks the outcome by markup, child positions and
// parent links. Nodes are shared handles: one that is taken out lives on without a parent for as
// long as a test holds it, and many checks rest on that. The long random run compares the tree
// with a plain vector after each step, and Hierarchy tries each kind of parent with each kind of
// child against a table. The remaining tests cover lookup by name, cloning and a tree 10000 levels
// deep.
TEST(Text, JoinsCharacterDataOfTheSubtree) {
  auto doc = parsed("<r>a<b>b<!--no--><?no no?>c</b><![CDATA[d]]></r>");
  auto root = doc->documentElement();
  // The comment and the processing instruction add nothing and the CDATA section counts as text,
  // so a, b, c and d remain.
  EXPECT_EQ(root->text(), "abcd");
  EXPECT_EQ(doc->text(), "abcd");
  EXPECT_EQ(root->childNodes().item(1)->childNodes().item(1)->text(), "no");  // a comment's own text
}

TEST(Text, SetOnAnElementReplacesItsWholeContent) {
  auto doc = parsed("<r><b>old</b> tail</r>");
  auto root = doc->documentElement();
  // Held to see that setText lets the old children go.
  auto old = root->childNodes().item(0);
  root->setText("new & <plain>");
  ASSERT_EQ(root->childNodes().length(), 1u);
  // The string is stored as one text node and not parsed; the ampersand and the brackets are
  // escaped when the markup is written.
  EXPECT_EQ(root->childNodes().item(0)->nodeType(), dom::NODE_TEXT);
  EXPECT_EQ(root->xml(), "<r>new &amp; &lt;plain&gt;</r>");
  EXPECT_EQ(old->parentNode(), nullptr);
  root->setText("");
  // Empty text leaves no child at all, not an empty text node.
  EXPECT_FALSE(root->hasChildNodes());
}

TEST(Text, OfAnAttributeIsItsValue) {
  auto doc = parsed("<r a=\"v\"/>");
  auto attribute = doc->documentElement()->attributes().getNamedItem("a");
  EXPECT_EQ(attribute->text(), "v");
  attribute->setText("w");
  EXPECT_EQ(attribute->nodeValue(), "w");
  EXPECT_EQ(doc->documentElement()->xml(), "<r a=\"w\"></r>");
  // setNodeValue is refused on an element, where setText would replace the content.
  EXPECT_THROW(doc->documentElement()->setNodeValue("x"), dom::DomError);
}

TEST(CrossDocument, ElementsAndAttributesOfOneDocumentGoIntoAnother) {
  auto maker = parsed("<m><made k=\"1\">x</made></m>");
  auto page = parsed("<page><slot/></page>");
  auto made = maker->documentElement()->childNodes().item(0);
  auto slot = page->documentElement()->childNodes().item(0);

  // Appending moves the node and does not copy it, so `maker` loses it at once.
  slot->appendChild(made);
  EXPECT_EQ(made->parentNode(), slot);
  EXPECT_FALSE(maker->documentElement()->hasChildNodes());
  // The owner does not change with the move: the element stands in `page` but still belongs to the
  // document that made it. Code must not take ownerDocument for the tree a node is in.
  EXPECT_EQ(made->ownerDocument(), maker);

  auto attribute = maker->createAttribute("href");
  attribute->setNodeValue("a001.html");
  // setNamedItem returns the attribute it displaced, and null when the name was free.
  EXPECT_EQ(slot->attributes().setNamedItem(attribute), nullptr);
  auto replacement = maker->createAttribute("href");
  replacement->setNodeValue("a002.html");
  EXPECT_EQ(slot->attributes().setNamedItem(replacement), attribute);
  EXPECT_EQ(page->documentElement()->xml(), "<page><slot href=\"a002.html\"><made k=\"1\">x</made></slot></page>");

  auto other = page->createElement("other");
  // An attribute belongs to one element at a time. `replacement` is still on `slot`, so another
  // element may not take it.
  EXPECT_THROW(other->attributes().setNamedItem(replacement), dom::DomError);
  EXPECT_NO_THROW(other->attributes().setNamedItem(attribute));  // let go by the replacement
}

TEST(CrossDocument, ANodeOutlivesItsDocument) {
  dom::NodePtr kept;
  {
    // This handle is the sole owner of the document, which is destroyed at the closing brace.
    auto doc = parsed("<r><a>x</a></r>");
    kept = doc->documentElement()->childNodes().item(0);
  }
  // What stood above the node is gone and its links read as null, while its own subtree stays
  // whole.
  EXPECT_EQ(kept->parentNode(), nullptr);
  EXPECT_EQ(kept->ownerDocument(), nullptr);
  EXPECT_EQ(kept->xml(), "<a>x</a>");
}

TEST(Edit, InsertReplaceRemoveAndFragments) {
  auto doc = parsed("<r><a/><c/></r>");
  auto root = doc->documentElement();
  auto a = root->childNodes().item(0);
  auto c = root->childNodes().item(1);
  root->insertBefore(doc->createElement("b"), c);
  EXPECT_EQ(root->xml(), "<r><a></a><b></b><c></c></r>");
  root->insertBefore(c, a);  // moves within the same parent
  EXPECT_EQ(root->xml(), "<r><c></c><a></a><b></b></r>");
  // replaceChild returns the node that left, not the one that arrived.
  EXPECT_EQ(root->replaceChild(doc->createElement("z"), a), a);
  EXPECT_EQ(a->parentNode(), nullptr);
  EXPECT_EQ(root->removeChild(c), c);
  EXPECT_EQ(root->xml(), "<r><z></z><b></b></r>");

  auto fragment = doc->createDocumentFragment();
  fragment->appendChild(doc->createElement("f1"));
  fragment->appendChild(doc->createTextNode("t"));
  // The children of the fragment go in, in their order, between z and b. The fragment itself stays
  // out and is left empty.
  root->insertBefore(fragment, root->childNodes().item(1));
  EXPECT_EQ(root->xml(), "<r><z></z><f1></f1>t<b></b></r>");
  EXPECT_FALSE(fragment->hasChildNodes());
  EXPECT_EQ(root->childNodes().item(1)->parentNode(), root);
}

// Every kind of edit at random places, each checked against a plain list of
// what the children should be, so that each edit finds the place that the
// earlier ones left.
TEST(Edit, LongRunsOfEditsPutEveryNodeInItsPlace) {
  auto doc = parsed("<r/>");
  auto root = doc->documentElement();
  // A parent outside the tree, into which case 6 moves nodes to take them out of `root`.
  auto other = doc->createElement("other");
  // The model: the same edits are made here on a plain list, whose order the tree must match.
  std::vector<dom::NodePtr> expected;
  // A fixed seed, so a failing step comes up again on the next run with the same library.
  std::mt19937 random(12);
  // Gives an index from 0 to count - 1. `count` must not be 0, since the subtraction would wrap
  // round to the largest value.
  auto pick = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
  int made = 0;
  auto make = [&] { return doc->createElement("n" + std::to_string(made++)); };
  // Makes a fragment of `count` new nodes and also records them in `nodes`, because the fragment
  // is empty once it has been inserted.
  auto fragment_of = [&](std::size_t count, std::vector<dom::NodePtr>& nodes) {
    auto fragment = doc->createDocumentFragment();
    for (std::size_t i = 0; i < count; ++i) nodes.push_back(fragment->appendChild(make()));
    return fragment;
  };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t size = expected.size();
    const std::size_t at = size ? pick(size) : 0;
    // With no children left the one possible edit is an append, so an empty list goes to case 0,
    // and the other cases can rely on `at` being a valid index.
    switch (size ? pick(7) : 0) {
      case 0: expected.push_back(root->appendChild(make())); break;
      case 1: expected.insert(expected.begin() + at, root->insertBefore(make(), expected[at])); break;
      case 2: {  // a move within the parent, to before a sibling that may come before or after it
        const std::size_t to = pick(size);
        dom::NodePtr moving = expected[at];
        dom::NodePtr reference = expected[to];
        root->insertBefore(moving, reference);
        // Putting a node before itself must change nothing, and the model then stays as it is.
        if (moving != reference) {
          expected.erase(expected.begin() + at);
          // The erase may have shifted the reference, so it is looked up again. Moving a before c
          // in a, b, c leaves b, c, where c has gone from index 2 to 1, and the insert gives b, a,
          // c.
          expected.insert(std::find(expected.begin(), expected.end(), reference), moving);
        }
        break;
      }
      case 3: {
        dom::NodePtr old = expected[at];
        EXPECT_EQ(root->replaceChild(make(), old), old);
        // The new node was passed straight in and replaceChild returned the old one, so its handle
        // is fetched from the tree.
        expected[at] = root->childNodes().item(at);
        EXPECT_EQ(old->parentNode(), nullptr);
        break;
      }
      case 4: {  // a sibling in the place of another
        const std::size_t from = pick(size);
        dom::NodePtr moving = expected[from];
        dom::NodePtr old = expected[at];
        root->replaceChild(moving, old);
        if (moving != old) {
          // The list gets one shorter, as the mover leaves its own place and takes that of `old`:
          // with a replacing c in a, b, c, the erase leaves b, c and the result is b, a.
          expected.erase(expected.begin() + from);
          *std::find(expected.begin(), expected.end(), old) = moving;
        }
        break;
      }
      case 5: {
        std::vector<dom::NodePtr> nodes;
        // Zero to three nodes, so an empty fragment occurs too: inserting it changes nothing, and
        // replacing a child with it just removes that child.
        auto fragment = fragment_of(pick(4), nodes);
        if (pick(2)) {
          root->insertBefore(fragment, expected[at]);
          expected.insert(expected.begin() + at, nodes.begin(), nodes.end());
        } else {
          root->replaceChild(fragment, expected[at]);
          expected.erase(expected.begin() + at);
          expected.insert(expected.begin() + at, nodes.begin(), nodes.end());
        }
        break;
      }
      case 6:
        if (pick(2)) {
          root->removeChild(expected[at]);
        } else {
          other->appendChild(expected[at]);  // taken out by the move
        }
        expected.erase(expected.begin() + at);
        break;
    }
    // The whole list is compared after each step. ASSERT stops the run at the first difference,
    // since the later steps would build on a model that no longer matches.
    ASSERT_EQ(root->childNodes().length(), expected.size()) << "step " << step;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(root->childNodes().item(i), expected[i]) << "step " << step << ", child " << i;
      ASSERT_EQ(expected[i]->parentNode(), root) << "step " << step << ", child " << i;
    }
  }
}

TEST(Edit, AnAttributeOutlivesItsElementAndCanGoToAnother) {
  auto doc = parsed("<r k=\"v\"/>");
  dom::NodePtr attribute = doc->documentElement()->attributes().getNamedItem("k");
  // Drops the last handle on the document, and the element goes with it. The attribute is then on
  // no element, so another may take it, even in another document.
  doc.reset();
  auto other = parsed("<o/>");
  EXPECT_NO_THROW(other->documentElement()->attributes().setNamedItem(attribute));
  EXPECT_EQ(other->documentElement()->xml(), "<o k=\"v\"></o>");
}

TEST(Edit, RefusedEditsRaiseAndChangeNothing) {
  auto doc = parsed("<r><a><b/></a>text</r>");
  auto root = doc->documentElement();
  auto a = root->childNodes().item(0);
  auto b = a->childNodes().item(0);
  auto text = root->childNodes().item(1);
  // Free of any parent, so the edits below that use it are refused for where it would go and not
  // for where it is.
  auto stranger = doc->createElement("s");
  auto two_elements = doc->createDocumentFragment();
  two_elements->appendChild(doc->createElement("x"));
  two_elements->appendChild(doc->createElement("y"));

  // The edits run one after another on the same document. This works because each leaves it
  // unchanged, so a new row must not depend on the ones before it.
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"no node", [&] { root->appendChild(nullptr); }},
      {"attribute as child", [&] { root->appendChild(doc->createAttribute("k")); }},
      {"document as child", [&] { root->appendChild(dom::Document::create()); }},
      {"child under text", [&] { text->appendChild(stranger); }},
      {"into itself", [&] { a->appendChild(a); }},
      {"into its descendant", [&] { b->appendChild(a); }},
      {"reference elsewhere", [&] { root->insertBefore(stranger, b); }},
      {"replace a non-child", [&] { root->replaceChild(stranger, b); }},
      {"remove a non-child", [&] { root->removeChild(b); }},
      {"second root element", [&] { doc->appendChild(stranger); }},
      {"two roots in a fragment", [&] { doc->replaceChild(two_elements, root); }},
      {"text set on a document", [&] { doc->setText("top"); }},
      {"attribute map of text", [&] { text->attributes().length(); }},
      {"attribute map of a document", [&] { doc->attributes().getNamedItem("x"); }},
      {"element as attribute", [&] { root->attributes().setNamedItem(stranger); }},
  };
  std::string before = doc->xml();
  for (const auto& [name, edit] : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(edit(), dom::DomError);
    // Checked after each edit, so a change is reported under the name of the edit that made it.
    EXPECT_EQ(doc->xml(), before);
  }
  // The refusal came before any node was moved: the fragment still has both elements, though one
  // of them alone could have taken the root's place.
  EXPECT_EQ(two_elements->childNodes().length(), 2u);
}

// Every kind of parent against every kind of child, after the table of what
// may hold what. The child stands in a tree of another Document (or is a
// fragment, or new); a refused insertion leaves both trees as they were.
class Hierarchy : public testing::Test {
 protected:
  // For a node standing in a Document, `tree` also keeps that Document alive after the function
  // returns; the node's handle alone would not.
  struct Made {
    dom::NodePtr node;
    dom::NodePtr tree;  // the top of the tree the node stands in
  };

  // A parent of each kind, in a Document of its own.
  Made parent(const std::string& kind) {
    // The children are fetched by position below: entity reference 0, text 1, CDATA section 2,
    // comment 3, processing instruction 4. A change to this markup has to be carried over to those
    // numbers.
    auto doc = parsed("<!DOCTYPE t [<!ENTITY ext SYSTEM \"ext.xml\">]><t a=\"1\">&ext;text<![CDATA[c]]><!--m-->"
                      "<?p d?></t>");
    auto root = doc->documentElement();
    auto child = [&](std::size_t i) { return Made{root->childNodes().item(i), doc}; };
    if (kind == "empty document") {
      auto empty = dom::Document::create();
      return {empty, empty};
    }
    if (kind == "document with its element") return {doc, doc};
    if (kind == "document with its document type") {
      // Leaves the document type as the sole child, so that an element can be appended behind it.
      doc->removeChild(root);
      return {doc, doc};
    }
    if (kind == "element") return {root, doc};
    if (kind == "fragment") {
      auto fragment = doc->createDocumentFragment();
      return {fragment, fragment};
    }
    if (kind == "entity reference") return child(0);
    if (kind == "text") return child(1);
    if (kind == "cdata") return child(2);
    if (kind == "comment") return child(3);
    if (kind == "processing instruction") return child(4);
    if (kind == "attribute") return {root->attributes().item(0), doc};
    if (kind == "document type") return {doc->childNodes().item(0), doc};
    // A misspelt kind fails the test by name; the caller then gets null handles.
    ADD_FAILURE() << kind;
    return {};
  }

  // A child of each kind, standing in a source Document where it can.
  Made child(const std::string& kind) {
    // The positions differ from those in parent(): element 0, text 1, CDATA section 2, comment 3,
    // processing instruction 4, entity reference 5.
    auto doc = parsed("<!DOCTYPE s [<!ENTITY ext SYSTEM \"ext.xml\">]><s k=\"v\"><e/>t<![CDATA[c]]><!--m--><?p d?>"
                      "&ext;</s>");
    auto root = doc->documentElement();
    auto in_source = [&](std::size_t i) { return Made{root->childNodes().item(i), doc}; };
    auto fragment_of = [&](std::initializer_list<std::size_t> children) {
      auto fragment = doc->createDocumentFragment();
      // Clones leave the source tree whole and let one child be used twice, as in the fragment of
      // two elements.
      for (std::size_t i : children) fragment->appendChild(root->childNodes().item(i)->cloneNode(true));
      return Made{fragment, fragment};
    };
    if (kind == "element") return in_source(0);
    if (kind == "text") return in_source(1);
    if (kind == "cdata") return in_source(2);
    if (kind == "comment") return in_source(3);
    if (kind == "processing instruction") return in_source(4);
    if (kind == "entity reference") return in_source(5);
    if (kind == "document type") return {doc->childNodes().item(0), doc};
    if (kind == "attribute") return {root->attributes().item(0), doc};
    // A new Document stands in no other tree, so the null tree tells the test to skip that
    // comparison.
    if (kind == "document") return {dom::Document::create(), nullptr};
    if (kind == "empty fragment") return fragment_of({});
    if (kind == "fragment of an element and a comment") return fragment_of({0, 3});
    if (kind == "fragment of two elements") return fragment_of({0, 0});
    if (kind == "fragment of an element and text") return fragment_of({0, 1});
    ADD_FAILURE() << kind;
    return {};
  }
};

TEST_F(Hierarchy, EachNodeHoldsOnlyWhatItsKindMayHold) {
  // What an element or a fragment may hold. A fragment is judged by its children, so the one with
  // two elements is welcome here but not in a document.
  const std::set<std::string> content = {"element", "text", "cdata", "comment", "processing instruction",
                                         "entity reference", "empty fragment",
                                         "fragment of an element and a comment", "fragment of two elements",
                                         "fragment of an element and text"};
  // No document row holds text, a CDATA section or an entity reference. A document that has its
  // element takes no second one, and no document type either, which would land behind the element.
  const std::map<std::string, std::set<std::string>> allowed = {
      {"empty document", {"element", "comment", "processing instruction", "document type", "empty fragment",
                          "fragment of an element and a comment"}},
      {"document with its element", {"comment", "processing instruction", "empty fragment"}},
      {"document with its document type", {"element", "comment", "processing instruction", "empty fragment",
                                           "fragment of an element and a comment"}},
      {"element", content},
      {"fragment", content},
      {"entity reference", {}},
      {"text", {}},
      {"cdata", {}},
      {"comment", {}},
      {"processing instruction", {}},
      {"attribute", {}},
      {"document type", {}},
  };
  const char* children[] = {"element", "text", "cdata", "comment", "processing instruction", "entity reference",
                            "document type", "attribute", "document", "empty fragment",
                            "fragment of an element and a comment", "fragment of two elements",
                            "fragment of an element and text"};
  for (const auto& [parent_kind, may_hold] : allowed) {
    for (const char* child_kind : children) {
      SCOPED_TRACE(parent_kind + " <- " + child_kind);
      // Both sides are built afresh for each of the 156 pairs (12 parents, 13 children), because
      // an append that succeeds changes both trees.
      Made to = parent(parent_kind);
      Made moved = child(child_kind);
      const std::string parent_tree = to.tree->xml();
      const std::string child_tree = moved.tree ? moved.tree->xml() : "";
      // Counted before the append, which empties a fragment. A fragment counts as its children, so
      // an empty one adds 0, and any other node adds 1.
      const std::size_t arriving = moved.node->nodeType() == dom::NODE_DOCUMENT_FRAGMENT
                                       ? moved.node->childNodes().length()
                                       : 1;
      const std::size_t before = to.node->childNodes().length();
      if (may_hold.count(child_kind)) {
        EXPECT_NO_THROW(to.node->appendChild(moved.node));
        EXPECT_EQ(to.node->childNodes().length(), before + arriving);
        // After an empty fragment there is no child at index `before` to look at.
        if (arriving > 0) {
          // The newcomers start at the old length; the first of them must name this parent and not
          // the fragment it came in.
          EXPECT_EQ(to.node->childNodes().item(before)->parentNode(), to.node);
        }
      } else {
        // Refusal means an exception with both trees left as they were, so a node may not leave
        // its old tree before the new place is known to be allowed.
        EXPECT_THROW(to.node->appendChild(moved.node), dom::DomError);
        EXPECT_EQ(to.tree->xml(), parent_tree);
        if (moved.tree) {
          EXPECT_EQ(moved.tree->xml(), child_tree);
        }
      }
    }
  }
}

TEST_F(Hierarchy, InsertBeforeAndReplaceChildCountWhatLeavesAndWhatArrives) {
  auto doc = parsed("<!DOCTYPE r><!--c--><r/>");
  auto doctype = doc->childNodes().item(0);
  auto comment = doc->childNodes().item(1);
  auto root = doc->documentElement();
  const std::string before = doc->xml();

  EXPECT_THROW(doc->insertBefore(doc->createTextNode("top"), root), dom::DomError);
  EXPECT_THROW(doc->insertBefore(doc->createElement("second"), comment), dom::DomError);
  // The comment that leaves makes no room for an element, as the document would then hold two.
  EXPECT_THROW(doc->replaceChild(doc->createElement("second"), comment), dom::DomError);
  // A clone, so that what is refused is a second document type and not a move of the first.
  EXPECT_THROW(doc->replaceChild(doctype->cloneNode(true), comment), dom::DomError);
  EXPECT_THROW(root->appendChild(doctype), dom::DomError);
  // One comparison covers the five refused edits above.
  EXPECT_EQ(doc->xml(), before);

  // The element that leaves makes room for the one that arrives.
  auto fragment = doc->createDocumentFragment();
  fragment->appendChild(doc->createComment("new"));
  fragment->appendChild(doc->createElement("new"));
  EXPECT_EQ(doc->replaceChild(fragment, root), root);
  EXPECT_EQ(doc->xml(), "<!DOCTYPE r>\n<!--c-->\n<!--new-->\n<new></new>");
  // One document type leaves as another arrives, so the count stays at one and the exchange is
  // allowed.
  EXPECT_EQ(doc->replaceChild(doctype->cloneNode(true), doctype), doctype);
  doc->insertBefore(doc->documentElement(), comment);  // a move within the Document
  EXPECT_EQ(doc->documentElement()->nodeName(), "new");
  // The document type is now the first child, and the element may not be moved in front of it.
  EXPECT_THROW(doc->insertBefore(doc->documentElement(), doc->childNodes().item(0)), dom::DomError);
}

TEST_F(Hierarchy, ADocumentTypeStandsBeforeTheElement) {
  auto doc = parsed("<!--c--><r/>");
  // The Document parsed here is a temporary and ends with this statement; the handle keeps its
  // document type for the insertion into another one.
  auto doctype = parsed("<!DOCTYPE r><x/>")->childNodes().item(0);
  // An append would put the document type behind r.
  EXPECT_THROW(doc->appendChild(doctype), dom::DomError);
  EXPECT_EQ(doc->xml(), "<!--c-->\n<r></r>");
  doc->insertBefore(doctype, doc->documentElement());
  EXPECT_EQ(doc->xml(), "<!--c-->\n<!DOCTYPE r>\n<r></r>");
  // The markup can be read back and gives the same three nodes: comment, document type, element.
  EXPECT_EQ(parsed(doc->xml())->childNodes().length(), 3u);
  // The new element takes the old one's place, behind the document type, so the order still holds.
  EXPECT_NO_THROW(doc->replaceChild(doc->createElement("x"), doc->documentElement()));
  doc->removeChild(doc->documentElement());
  // The first child is the comment, which stands before the document type, so an element put there
  // would come too early. Appending it, as below, is allowed.
  EXPECT_THROW(doc->insertBefore(doc->createElement("y"), doc->childNodes().item(0)), dom::DomError);
  EXPECT_EQ(doc->xml(), "<!--c-->\n<!DOCTYPE r>");
  doc->appendChild(doc->createElement("y"));
  EXPECT_EQ(doc->xml(), "<!--c-->\n<!DOCTYPE r>\n<y></y>");
}

TEST(Edit, TheDocumentElementCanBeReplaced) {
  auto doc = parsed("<!--c--><old/>");
  auto element = doc->createElement("new");
  // The new element takes the place of the old one, behind the comment.
  doc->setDocumentElement(element);
  EXPECT_EQ(doc->documentElement(), element);
  EXPECT_EQ(doc->xml(), "<!--c-->\n<new></new>");
  auto empty = dom::Document::create();
  // A document without an element simply receives one. The clone comes from another document.
  empty->setDocumentElement(doc->documentElement()->cloneNode(true));
  EXPECT_EQ(empty->xml(), "<new></new>");
}

TEST(ElementsByTagName, TheWildcardGivesEveryElementInDocumentOrder) {
  auto doc = parsed("<!--c--><r xmlns:p=\"urn:p\"><a><b/>t</a><p:c/><d><e><f/></e></d></r>");
  // An element added through the interface is found like the parsed ones, at its place in document
  // order.
  doc->documentElement()->appendChild(doc->createElement("g"));
  std::string names;
  for (const auto& element : doc->getElementsByTagName("*")) names += element->nodeName() + " ";
  // Qualified names, prefix included. The comment and the text are passed over.
  EXPECT_EQ(names, "r a b p:c d e f g ");
  EXPECT_EQ(dom::Document::create()->getElementsByTagName("*").length(), 0u);
}

TEST(ElementsByTagName, ASnapshotInDocumentOrderByExactQualifiedName) {
  auto doc = parsed("<r xmlns:p=\"urn:p\"><m i=\"1\"/><x><m i=\"2\"><m i=\"3\"/></m></x><M/><p:m/><m i=\"4\"/></r>");
  auto markers = doc->getElementsByTagName("m");
  // Four, nested ones included. M and p:m are other names, as the comparison takes case and prefix
  // exactly as written.
  ASSERT_EQ(markers.length(), 4u);
  EXPECT_EQ(doc->getElementsByTagName("p:m").length(), 1u);
  EXPECT_EQ(doc->getElementsByTagName("M").length(), 1u);

  // Each marker is replaced by a copy of itself and removed, as a template
  // pass does: the list still holds exactly the markers it started with.
  std::string order;
  for (std::size_t i = 0; i < markers.length(); ++i) {
    auto marker = markers.item(i);
    order += marker->attributes().getNamedItem("i")->text();
    auto parent = marker->parentNode();
    // Holds for marker 3 as well: it left the tree inside marker 2, but its parent is still marker
    // 2, which the list keeps alive.
    ASSERT_NE(parent, nullptr);
    parent->insertBefore(marker->cloneNode(true), marker);
    parent->removeChild(marker);
  }
  EXPECT_EQ(order, "1234");
  // An index past the end gives null and no error.
  EXPECT_EQ(markers.item(4), nullptr);
  auto now = doc->getElementsByTagName("m");
  // The copies of 1, 2 and 4 stand in the tree, and the copy of 2 brought its own copy of 3. None
  // of them may be a node of the first list.
  ASSERT_EQ(now.length(), 4u);
  for (const auto& marker : now) EXPECT_EQ(std::count(markers.begin(), markers.end(), marker), 0);
}

TEST(SingleElement, OnlyAnElementThatNoOtherSharesItsNameWith) {
  // Deep and shallow places, text and comments between, elements after a
  // deep subtree: the walk must come back up to find every one.
  auto doc = parsed("<!--c--><r><a><b><c><once/></c>t</b><!--x--></a><twice/><d><e/><twice/></d><tail/></r>");
  auto root = doc->documentElement();
  // "Once" differs from an element's name in case alone, and "#comment" names a kind of node and
  // not an element; neither may match.
  const std::pair<const char*, bool> cases[] = {
      {"r", true}, {"once", true}, {"tail", true}, {"e", true},
      {"twice", false}, {"absent", false}, {"Once", false}, {"#comment", false},
  };
  for (const auto& [name, single] : cases) {
    dom::NodePtr found = dom::single_element_named(*doc, name);
    // The full list serves as the check: for a name that occurs once, its first item is the node
    // expected.
    auto listed = doc->getElementsByTagName(name);
    if (single) {
      EXPECT_EQ(found, listed.item(0)) << name;
    } else {
      EXPECT_EQ(found, nullptr) << name;
    }
  }
  // After edits the walk follows the tree as it is now.
  root->removeChild(root->childNodes().item(1));
  EXPECT_NE(dom::single_element_named(*doc, "twice"), nullptr);
  auto moved = dom::single_element_named(*doc, "once");
  // Moves the deepest element to the front; it must then be found at its new place and not counted
  // twice.
  root->insertBefore(moved, root->childNodes().item(0));
  EXPECT_EQ(root->childNodes().item(0), moved);
  EXPECT_EQ(dom::single_element_named(*doc, "once"), moved);
  EXPECT_EQ(dom::single_element_named(*dom::Document::create(), "r"), nullptr);
}

TEST(Clone, KeepsOwnerLineAndAttributesApart) {
  auto doc = parsed("<r>\n<a k=\"1\"><b>t</b></a></r>");
  auto a = doc->documentElement()->childNodes().item(0);
  auto deep = a->cloneNode(true);
  EXPECT_EQ(deep->xml(), a->xml());
  EXPECT_EQ(deep->ownerDocument(), doc);
  // The clone reports the line of its original, though it was not read from any markup.
  EXPECT_EQ(deep->sourceLine(), 2);
  EXPECT_EQ(deep->parentNode(), nullptr);
  // The clone has attributes of its own, so changing one does not reach the original.
  deep->attributes().getNamedItem("k")->setNodeValue("2");
  EXPECT_EQ(a->attributes().getNamedItem("k")->text(), "1");

  auto shallow = a->cloneNode(false);
  // A shallow clone leaves out the children but keeps the attributes.
  EXPECT_EQ(shallow->xml(), "<a k=\"1\"></a>");

  auto whole = doc->cloneNode(true);
  EXPECT_EQ(whole->xml(), doc->xml());
  EXPECT_NE(whole->childNodes().item(0), doc->childNodes().item(0));
}

TEST(Depth, TenThousandLevelsBuiltThroughTheInterface) {
  constexpr int depth = 10000;
  auto doc = dom::Document::create();
  auto node = doc->createElement("d");
  doc->appendChild(node);
  // appendChild returns the node it added, so `node` moves one level down each time and ends at
  // the deepest element. The count starts at 1 because the top one is already there.
  for (int i = 1; i < depth; ++i) node = node->appendChild(doc->createElement("d"));
  node->appendChild(doc->createTextNode("bottom"));

  std::string markup = doc->xml();
  // Each level writes 7 characters, 3 for its start tag and 4 for its end tag, and the text adds
  // 6: 70006 in all.
  EXPECT_EQ(markup.size(), depth * 7 + 6);
  EXPECT_EQ(doc->documentElement()->text(), "bottom");
  EXPECT_EQ(doc->getElementsByTagName("d").length(), static_cast<std::size_t>(depth));
  auto copy = doc->documentElement()->cloneNode(true);
  EXPECT_EQ(copy->xml(), markup);
  // The path starts at the top of the tree, so from the deepest node the search has to climb
  // through all the levels.
  ASSERT_NE(node->selectSingleNode("/d"), nullptr);

  copy.reset();
  doc.reset();  // torn down without deep recursion
  // `node` is held here and survives the teardown, cut off from the levels above it but with its
  // text.
  EXPECT_EQ(node->parentNode(), nullptr);
  EXPECT_EQ(node->xml(), "<d>bottom</d>");
}

}  // namespace
