/*
 * Boils the input of each page down to a digest, so that two states of the entry list can be
 * compared without building pages. An entry's digest takes in its children in document order, plus
 * what its links resolve to in the title index; page_sources computes these for a whole span on
 * several threads. The index page gets one digest over all titles.
 */
#include "generator/page_sources.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/page_workers.h"
#include "generator/skeleton_placeholders.h"

namespace generator {
namespace {

// Every field goes in with its length first, so that no two sequences of
// fields give the same bytes.
void add_field(ByteDigest& digest, std::string_view field) {
  const std::uint64_t size = field.size();
  unsigned char length[sizeof size];
  // Low byte first on every host: a size of 300 goes in as 44, 1 and then zeros.
  for (std::size_t i = 0; i < sizeof size; ++i) length[i] = static_cast<unsigned char>(size >> (8 * i));
  digest.add(std::string_view(reinterpret_cast<const char*>(length), sizeof length));
  digest.add(field);
}

void add_mark(ByteDigest& digest, char mark) { digest.add(std::string_view(&mark, 1)); }

// Digests of entries this long or longer are worth a thread of their own.
constexpr std::size_t entries_per_thread = 2048;

}  // namespace

Digest page_source(const EntryRecord& entry, const TitleIndex& titles) {
  ByteDigest digest;
  for (const EntryRecord::Child& child : entry.children()) {
    add_mark(digest, static_cast<char>(child.placeholder));
    add_field(digest, entry.name_of(child));
    const std::string_view text = entry.text_of(child);
    add_field(digest, text);
    if (child.placeholder == EntryRecord::no_placeholder ||
        content_placeholders[child.placeholder].filling != Filling::links)
      continue;
    // The target's file name counts too: if the target entry moves to another number, this digest
    // changes although the entry's own text did not.
    if (const std::string* filename = titles.filename_of(text)) {
      add_mark(digest, 'f');
      add_field(digest, *filename);
    } else {
      add_mark(digest, 'n');
    }
  }
  return digest.value();
}

std::vector<Digest> page_sources(std::span<const EntryRecord> entries, const TitleIndex& titles) {
  std::vector<Digest> digests(entries.size());
  // 5000 entries make 2 slices, 0 to 2499 and 2500 to 4999. Neighbouring slices compute their
  // common bound by the same formula, so each entry is digested once. An empty span still gives
  // one slice, whose loop does nothing.
  const std::size_t slices = std::max<std::size_t>(1, entries.size() / entries_per_thread);
  make_pages(
      slices, page_threads(0, entries.size()),
      [&](std::size_t slice) {
        const std::size_t end = entries.size() * (slice + 1) / slices;
        for (std::size_t i = entries.size() * slice / slices; i < end; ++i) digests[i] = page_source(entries[i], titles);
      },
      [](std::size_t) {});
  return digests;
}

Digest index_source(std::span<const EntryRecord> entries) {
  ByteDigest digest;
  add_field(digest, std::to_string(entries.size()));
  for (const EntryRecord& entry : entries) add_field(digest, entry.title());
  return digest.value();
}

}  // namespace generator
