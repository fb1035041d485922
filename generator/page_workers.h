#pragma once
// Work of a page pass shared out among threads: most of a page's time is the
// file system's, and several pages can be with it at once.

#include <cstddef>
#include <functional>
#include <stop_token>

namespace generator {

// Calls `make_page(i)` once for each i below `count`, on up to `threads`
// threads, the calling thread among them; the pages are taken in rising
// order. Once a page has thrown, no page after it is begun; the ones begun finish,
// and the exception of the lowest page that threw is rethrown, so a failure
// comes out as a loop in order would have met it, with every page before it
// made. `pages_done(n)` is called on the calling thread with the number of
// pages made so far, after each page that thread made and once at the end
// when all were made (none for no pages).
//
// Once a stop is requested through `stop`, no page is begun either; the ones
// begun finish, and RunStopped is thrown unless every page was made.
void make_pages(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& make_page,
                const std::function<void(std::size_t)>& pages_done, std::stop_token stop = {});

// The number of threads a page pass of `pages` pages uses, `new_pages` of
// them not in the output directory yet, with at most `budget` threads (0:
// the processors the process may use).
unsigned page_threads(std::size_t new_pages, std::size_t pages, unsigned budget);

}  // namespace generator
