// Times the outline reader on an entry list: the best of REPS readings, the
// entries and children it handed over, and the peak resident memory of the
// process (load_list gives the same for the whole tree). With "check", the
// file is then also loaded as a tree and every entry compared with the
// outline; that load raises the peak, so check runs are not for memory.
//
//   read_outline FILE [REPS] [check]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dom/document.h"
#include "dom/outline/outline.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Copy {
  std::string name;
  int line;
  std::vector<std::string> parts;  // name, text and line of each child
};

// The first entry where outline and tree differ, or 0 when none does.
std::size_t first_difference(const std::string& path, const std::vector<Copy>& outlined) {
  dom::DocumentPtr doc = dom::Document::create();
  if (!doc->load(path)) return 1;
  std::size_t index = 0;
  for (const auto& entry : doc->documentElement()->childNodes()) {
    if (index >= outlined.size()) return index + 1;
    const Copy& copy = outlined[index++];
    if (entry->nodeName() != copy.name || entry->sourceLine() != copy.line) return index;
    std::vector<std::string> parts;
    for (const auto& child : entry->childNodes()) {
      parts.push_back(child->nodeName());
      parts.push_back(child->text());
      parts.push_back(std::to_string(child->sourceLine()));
    }
    if (parts != copy.parts) return index;
  }
  return index == outlined.size() ? 0 : index + 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: read_outline FILE [REPS] [check]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  bool check = false;
  for (int i = 3; i < argc; ++i)
    if (std::strcmp(argv[i], "check") == 0) check = true;
  double best = 1e9;
  std::size_t entries = 0, children = 0;
  for (int rep = 0; rep < reps; ++rep) {
    entries = children = 0;
    const auto start = std::chrono::steady_clock::now();
    auto count = [&](const dom::OutlineElement& element) {
      ++entries;
      children += element.children.size();
    };
    const bool whole = dom::read_outline(path, count);
    best = std::min(best, seconds_since(start));
    if (!whole) {
      std::fprintf(stderr, "read_outline: %s: not read as an outline\n", path.c_str());
      return 1;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("outline %.3f s, %zu entries, %zu children, peak %ld KiB", best, entries, children, usage.ru_maxrss);
  std::printf("\n");
  if (!check) return 0;

  std::vector<Copy> outlined;
  dom::read_outline(path, [&](const dom::OutlineElement& element) {
    Copy copy{std::string(element.name), element.line, {}};
    for (const auto& child : element.children) {
      copy.parts.emplace_back(child.name);
      copy.parts.emplace_back(child.text);
      copy.parts.push_back(std::to_string(child.line));
    }
    outlined.push_back(std::move(copy));
  });
  if (std::size_t entry = first_difference(path, outlined)) {
    std::printf("check: entry %zu differs from the tree\n", entry);
    return 1;
  }
  std::printf("check: all %zu entries as in the tree\n", outlined.size());
  return 0;
}
