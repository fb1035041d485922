#include "generator/entry_check.h"

#include <stdexcept>

namespace generator {
namespace {

std::string kind_of(const dom::NodePtr& node) {
  switch (node->nodeType()) {
    case dom::NODE_TEXT: return "テキスト";
    case dom::NODE_CDATA_SECTION: return "CDATA セクション";
    case dom::NODE_COMMENT: return "コメント";
    case dom::NODE_PROCESSING_INSTRUCTION: return "処理命令";
    case dom::NODE_ENTITY_REFERENCE: return "実体参照";
    default: return node->nodeTypeString();
  }
}

std::string line_note(const dom::NodePtr& node) {
  return node->sourceLine() > 0 ? " (line: " + std::to_string(node->sourceLine()) + ")" : std::string();
}

}  // namespace

void check_entries(const dom::NodePtr& root, const std::string& list_name) {
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    const std::string where = list_name + " の " + std::to_string(i + 1) + " 番目の項目";
    if (entry->nodeType() != dom::NODE_ELEMENT)
      throw std::runtime_error(where + "が要素ではなく" + kind_of(entry) + "です" + line_note(entry));
    if (!entry->hasChildNodes())
      throw std::runtime_error(where + " <" + entry->nodeName() + "> に子ノードがありません (最初の子ノードが項目のタイトルになります)" +
                               line_note(entry));
  }
}

}  // namespace generator
