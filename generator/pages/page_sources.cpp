#include "generator/pages/page_sources.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/pages/skeleton_placeholders.h"
#include "platform/work_threads.h"
#include "generator/pages/page_pass.h"

namespace generator {
namespace {

// The fields of a source, each with its length first, so that no two
// sequences of fields give the same bytes; digested at once, which costs a
// fraction of digesting each small field on its own.
class Fields {
 public:
  void add(std::string_view field) {
    const std::uint64_t size = field.size();
    for (std::size_t i = 0; i < sizeof size; ++i) bytes_ += static_cast<char>(size >> (8 * i));
    bytes_ += field;
  }
  void mark(char mark) { bytes_ += mark; }
  Digest digest() const { return digest_of(bytes_); }

 private:
  std::string bytes_;
};

// Digests of entries this long or longer are worth a thread of their own.
constexpr std::size_t entries_per_thread = 2048;

}  // namespace

Digest page_source(const EntryRecord& entry, const TitleIndex& titles) {
  Fields fields;
  for (const EntryRecord::Child& child : entry.children()) {
    fields.mark(static_cast<char>(child.placeholder));
    fields.add(entry.name_of(child));
    const std::string_view text = entry.text_of(child);
    fields.add(text);
    if (child.placeholder == EntryRecord::no_placeholder ||
        content_placeholders[child.placeholder].filling != Filling::links)
      continue;
    if (const std::optional<std::string_view> filename = titles.filename_of(text)) {
      fields.mark('f');
      fields.add(*filename);
    } else {
      fields.mark('n');
    }
  }
  return fields.digest();
}

std::vector<Digest> page_sources(std::span<const EntryRecord> entries, const TitleIndex& titles, unsigned threads,
                                 const std::vector<std::optional<Digest>>* known) {
  std::vector<Digest> digests(entries.size());
  const std::size_t slices = std::max<std::size_t>(1, entries.size() / entries_per_thread);
  platform::share_out(slices, page_threads(0, entries.size(), threads), [&](std::size_t slice) {
    const std::size_t end = entries.size() * (slice + 1) / slices;
    for (std::size_t i = entries.size() * slice / slices; i < end; ++i) {
      const bool given = known && i < known->size() && (*known)[i];
      digests[i] = given ? *(*known)[i] : page_source(entries[i], titles);
    }
  });
  return digests;
}

Digest index_source(std::span<const EntryRecord> entries) {
  Fields fields;
  fields.add(std::to_string(entries.size()));
  for (const EntryRecord& entry : entries) fields.add(entry.title());
  return fields.digest();
}

}  // namespace generator
