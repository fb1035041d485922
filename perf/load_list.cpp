// Times the document layer alone on an entry list: loading it into a
// Document, writing it back as markup, and letting it go, each REPS times
// (the best of each is printed), then the peak resident memory of the
// process. The pages of a run are not made: this isolates the steps that
// run on one thread before the page threads start.
//
//   load_list FILE [REPS]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dom/document.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: load_list FILE [REPS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  double load = 1e9, markup = 1e9, release = 1e9;
  std::size_t markup_size = 0;
  for (int rep = 0; rep < reps; ++rep) {
    auto start = std::chrono::steady_clock::now();
    dom::DocumentPtr doc = dom::Document::create();
    if (!doc->load(path)) {
      std::fprintf(stderr, "load_list: %s: %s\n", path.c_str(), doc->parseError().reason.c_str());
      return 1;
    }
    load = std::min(load, seconds_since(start));
    start = std::chrono::steady_clock::now();
    markup_size = doc->documentElement()->xml().size();
    markup = std::min(markup, seconds_since(start));
    start = std::chrono::steady_clock::now();
    doc.reset();
    release = std::min(release, seconds_since(start));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("load %.3f s, markup %.3f s (%zu bytes), release %.3f s, peak %ld KiB\n", load, markup, markup_size,
              release, usage.ru_maxrss);
  return 0;
}
