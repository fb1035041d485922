// The run after an author's edit of the entry list, into the directory the
// last run filled: it writes only the files whose content can have changed,
// and leaves the directory and gives the messages as a full run would.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "generator/run/module1.h"
#include "generator/run/run_record.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/support/file_identity.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// One entry a line, so that an edit moves the lines of those after it; a
// reference that matches nothing and a C1 control character give warnings.
const std::vector<std::string> base_entries = {
    "<e><title>open</title><description>Opens.</description><seealso>close</seealso><seealso>read</seealso></e>",
    "<e><title>close</title><description>Closes.</description><seealso>open</seealso></e>",
    "<e><title>read</title><arguments>fd n</arguments><description>Reads.</description>"
    "<seealso>write</seealso><seealso>nothing</seealso></e>",
    "<e><title>write</title><description>Writes\u0085.</description><seealso>read</seealso></e>",
    "<e><title>seek</title><file>io</file><seealso>open</seealso></e>",
    "<e><title>tell</title><description>Tells.</description><seealso>seek</seealso></e>",
};

std::string list_of(const std::vector<std::string>& entries, const std::string& before = "") {
  std::string list = "<list>" + before + "\n";
  for (const std::string& entry : entries) list += entry + "\n";
  return list + "</list>\n";
}

std::string replaced(const std::string& text, const std::string& mark, const std::string& by) {
  return testing_support::replaced(text, mark, by);
}

struct Edit {
  std::string name;
  std::function<std::string()> list;  // the entry list after the edit
  std::set<std::string> written;      // the files the run after it writes
  // Whether the run after it reads only the entries that changed, when it
  // reads the list without its tree and the skeleton repeats no
  // placeholder (with one that does, every page can find something to
  // report, and the whole list is read).
  bool in_parts = false;
  std::function<void(const TempDir& out)> by_hand = [](const TempDir&) {};
  std::function<std::string()> before = [] { return list_of(base_entries); };  // the list the last run read
};

void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

// The list in Shift_JIS, declared so, with a character whose second byte
// is a backslash; the control character has no place in that code page.
std::string shift_jis_list(std::vector<std::string> entries) {
  for (std::string& entry : entries) entry = replaced(entry, "\u0085", "\x95\x5c");
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + list_of(entries);
}

// An entry whose bytes are the same wherever it stands.
const std::string repeated_entry = "<e><title>twin</title><description>Same.</description><seealso>open</seealso></e>";

std::vector<std::string> with_copies(const std::vector<std::string>& copies) {
  std::vector<std::string> entries = base_entries;
  entries.insert(entries.end(), copies.begin(), copies.end());
  return entries;
}

// The record of the last run in `out`, its entries changed by `lie` and
// saved again whole, as if the run had recorded it so. A run that read the
// tree keeps no entries.
void rewrite_record(const TempDir& out, const std::function<void(generator::RecordedList&)>& lie) {
  std::optional<generator::RunRecord> record = generator::load_run_record(out.dir());
  ASSERT_TRUE(record);
  if (!record->list) return;
  lie(*record->list);
  generator::save_run_record(out.dir(), *record);
}

std::vector<std::string> edited(std::function<void(std::vector<std::string>&)> edit) {
  std::vector<std::string> entries = base_entries;
  edit(entries);
  return entries;
}

// The files of a directory but the record, by name.
std::map<std::string, std::string> files_in(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& file : fs::directory_iterator(dir.path())) {
    const std::string name = file.path().filename().string();
    if (name != generator::run_record_name) files[name] = dir.read(name);
  }
  return files;
}

std::map<std::string, testing_support::FileIdentity> identities_in(const TempDir& dir) {
  std::map<std::string, testing_support::FileIdentity> identities;
  for (const auto& file : fs::directory_iterator(dir.path()))
    identities[file.path().filename().string()] = testing_support::identity_of(file.path().string());
  return identities;
}

// The report with the output directory's path written as "{out}".
std::vector<platform::Diagnostic> placed(std::vector<platform::Diagnostic> warnings, const std::string& out_dir) {
  for (platform::Diagnostic& warning : warnings) {
    warning.path = replaced(warning.path, out_dir, "{out}");
    warning.text = replaced(warning.text, out_dir, "{out}");
    warning.cause = replaced(warning.cause, out_dir, "{out}");
  }
  return warnings;
}

// The skeletons the edits are made over: the example manual's, and one that
// holds "rfile" twice, once inside "rdescription", so that its pages are
// built on copies of its tree and a page without a description leaves both
// unfilled (a warning naming the first such page).
struct Skeleton {
  std::string name;
  std::string content;
};

const Skeleton skeletons[] = {
    {"example", testing_support::content_skeleton},
    {"repeated_and_nested",
     "<html><body><h1><mokuji/></h1><rarguments/><rdescription><rfile/></rdescription><rfile/><p><link/></p>"
     "</body></html>"},
};

void PrintTo(const Skeleton& s, std::ostream* os) { *os << s.name; }

class EditCycleTest : public ::testing::TestWithParam<std::tuple<Edit, bool, Skeleton>> {
 protected:
  struct Run {
    generator::ManualReport report;
    std::size_t pages_written = 0;  // as the last progress call counted them
    std::vector<std::string> messages;
    bool in_parts = false;  // only the entries that changed were read
  };
  Run run(const TempDir& out, bool after_a_run) {
    platform::RecordedMessages messages;
    platform::RecordedTrace trace;
    generator::Module1 module(messages, trace);
    generator::RunOptions options;
    options.keep_entry_list = std::get<1>(GetParam());
    options.skip_unchanged_manual = after_a_run;
    in.write("cont-skel2.xml", std::get<2>(GetParam()).content);
    Run made;
    options.on_pages_written = [&](std::size_t, std::size_t total) { made.pages_written = total; };
    made.report = module.run(in.path().string(), out.path().string(), options);
    made.messages = messages.texts;
    for (const std::string& line : trace.lines) made.in_parts = made.in_parts || line.starts_with("entry list: changed records");
    return made;
  }

  testing_support::InputDir in;
};

TEST_P(EditCycleTest, WritesWhatChangedAndLeavesWhatAFullRunLeaves) {
  const Edit& edit = std::get<0>(GetParam());
  TempDir out;
  in.write("doc1.xml", edit.before());
  ASSERT_TRUE(run(out, true).report.written);
  ASSERT_TRUE(out.exists(std::string(generator::run_record_name)));
  edit.by_hand(out);

  // The reference: a run without a record into a fresh copy of what the
  // last run left, so that the pages it left beyond the list stand there too.
  TempDir fresh;
  for (const auto& [name, bytes] : files_in(out)) fresh.write(name, bytes);
  const auto before = identities_in(out);

  in.write("doc1.xml", edit.list());
  const Run after_edit = run(out, true);
  const Run full = run(fresh, false);

  ASSERT_TRUE(full.report.written);
  EXPECT_TRUE(after_edit.report.written);
  EXPECT_EQ(after_edit.report.entries, full.report.entries);
  EXPECT_EQ(after_edit.report.stale_pages, full.report.stale_pages);
  EXPECT_EQ(placed(after_edit.report.warnings, out.dir()), placed(full.report.warnings, fresh.dir()));
  EXPECT_EQ(after_edit.messages, full.messages);
  EXPECT_EQ(files_in(out), files_in(fresh));

  std::set<std::string> written;
  for (const auto& [name, identity] : identities_in(out)) {
    const auto was = before.find(name);
    if (name != generator::run_record_name && (was == before.end() || !(was->second == identity)))
      written.insert(name);
  }
  EXPECT_EQ(written, edit.written);
  const bool reads_in_parts = !std::get<1>(GetParam()) && std::get<2>(GetParam()).name == "example";
  EXPECT_EQ(after_edit.in_parts, edit.in_parts && reads_in_parts);
  std::size_t pages = 0;
  for (const std::string& name : edit.written) pages += name != "index.html";
  EXPECT_EQ(after_edit.pages_written, pages);

  // And the run after it, over the same list, has nothing left to write.
  const auto settled = identities_in(out);
  EXPECT_EQ(run(out, true).pages_written, 0u);
  EXPECT_EQ(identities_in(out), settled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditCycleTest,
    ::testing::Combine(
        ::testing::Values(
            Edit{"nothing", [] { return list_of(base_entries); }, {}},
            Edit{"a_page_edited_by_hand", [] { return list_of(base_entries); }, {"a003.html"}, true,
                 [](const TempDir& out) { out.write("a003.html", "<html>mine</html>\r\n"); }},
            Edit{"lines_moved_only", [] { return list_of(base_entries, "\n\n"); }, {}, true},
            Edit{"a_description",
                 [] { return list_of(edited([](auto& e) { e[1] = replaced(e[1], "Closes.", "Closes it."); })); },
                 {"a002.html"}, true},
            Edit{"a_description_given_a_control_character",
                 [] { return list_of(edited([](auto& e) { e[1] = replaced(e[1], "Closes.", "Closes\u0086."); })); },
                 {"a002.html"}, true},
            Edit{"a_title_that_references_name",
                 [] { return list_of(edited([](auto& e) { e[3] = replaced(e[3], ">write<", ">put<"); })); },
                 {"index.html", "a003.html", "a004.html"}},
            Edit{"a_title_that_a_reference_named_without_match",
                 [] { return list_of(edited([](auto& e) { e[5] = replaced(e[5], ">tell<", ">nothing<"); })); },
                 {"index.html", "a003.html", "a006.html"}},
            Edit{"a_see_also",
                 [] { return list_of(edited([](auto& e) { e[5] = replaced(e[5], ">seek<", ">open<"); })); },
                 {"a006.html"}, true},
            Edit{"a_title_duplicated_later",
                 [] { return list_of(edited([](auto& e) { e[5] = replaced(e[5], ">tell<", ">read<"); })); },
                 {"index.html", "a006.html"}},
            Edit{"a_title_duplicated_earlier_takes_the_references",
                 [] { return list_of(edited([](auto& e) { e[1] = replaced(e[1], ">close<", ">read<"); })); },
                 {"index.html", "a001.html", "a002.html", "a004.html"}},
            Edit{"an_entry_appended",
                 [] {
                   return list_of(edited([](auto& e) { e.push_back("<e><title>new</title><seealso>tell</seealso></e>"); }));
                 },
                 {"index.html", "a007.html"}},
            Edit{"an_entry_inserted",
                 [] {
                   return list_of(edited([](auto& e) {
                     e.insert(e.begin() + 4, "<e><title>new</title><description>New.</description></e>");
                   }));
                 },
                 {"index.html", "a005.html", "a006.html", "a007.html"}},
            Edit{"an_entry_removed", [] { return list_of(edited([](auto& e) { e.erase(e.begin() + 4); })); },
                 {"index.html", "a005.html"}},
            Edit{"the_last_entry_removed", [] { return list_of(edited([](auto& e) { e.pop_back(); })); },
                 {"index.html"}},
            Edit{"two_entries_swapped", [] { return list_of(edited([](auto& e) { std::swap(e[4], e[5]); })); },
                 {"index.html", "a005.html", "a006.html"}},
            Edit{"an_entry_moved_to_the_front",
                 [] {
                   return list_of(edited([](auto& e) { std::rotate(e.begin(), e.begin() + 5, e.end()); }));
                 },
                 {"index.html", "a001.html", "a002.html", "a003.html", "a004.html", "a005.html", "a006.html"}},
            Edit{"every_entry_removed", [] { return list_of({}); }, {"index.html"}},
            Edit{"a_record_whose_first_pieces_are_swapped",
                 [] { return list_of(edited([](auto& e) { e[1] = replaced(e[1], "Closes.", "Closes it."); })); },
                 {"a002.html"}, false,
                 [](const TempDir& out) {
                   rewrite_record(out, [](generator::RecordedList& list) {
                     std::swap(list.entries[0].size, list.entries[1].size);
                     std::swap(list.entries[0].digest, list.entries[1].digest);
                   });
                 }},
            Edit{"a_record_whose_pieces_are_each_a_byte_off",
                 [] { return list_of(edited([](auto& e) { e[1] = replaced(e[1], "Closes.", "Closes it."); })); },
                 {"a002.html"}, false,
                 [](const TempDir& out) {
                   rewrite_record(out, [](generator::RecordedList& list) {
                     for (generator::RecordedEntry& entry : list.entries) ++entry.size;
                   });
                 }},
            Edit{"the_first_entry",
                 [] { return list_of(edited([](auto& e) { e[0] = replaced(e[0], "Opens.", "Opens it."); })); },
                 {"a001.html"}, true},
            Edit{"the_last_entry",
                 [] { return list_of(edited([](auto& e) { e[5] = replaced(e[5], "Tells.", "Tells where."); })); },
                 {"a006.html"}, true},
            Edit{"the_root_given_an_attribute",
                 [] { return replaced(list_of(edited([](auto& e) { e[1] = replaced(e[1], "Closes.", "Shuts."); })),
                                      "<list>", "<list kind=\"calls\">"); },
                 {"a002.html"}},
            Edit{"a_declaration_added",
                 [] { return "<?xml version=\"1.0\"?>\n" + list_of(base_entries); }, {}},
            Edit{"in_shift_jis",
                 [] { return shift_jis_list(edited([](auto& e) { e[2] = replaced(e[2], "Reads.", "Reads \x83\x5c."); })); },
                 {"a003.html"}, true, [](const TempDir&) {}, [] { return shift_jis_list(base_entries); }},
            Edit{"blank_lines_between_entries",
                 [] { return list_of(edited([](auto& e) { e[3] = "\n\n" + e[3]; })); }, {}, true},
            Edit{"an_entry_split_in_two",
                 [] {
                   return list_of(edited([](auto& e) {
                     e[4] = "<e><title>seek</title><file>io</file></e>\n<e><title>rewind</title><seealso>open</seealso></e>";
                   }));
                 },
                 {"index.html", "a005.html", "a006.html", "a007.html"}},
            Edit{"one_of_three_entries_alike",
                 [] { return list_of(with_copies({repeated_entry, replaced(repeated_entry, "Same.", "Other."), repeated_entry})); },
                 {"a008.html"}, true, [](const TempDir&) {},
                 [] { return list_of(with_copies({repeated_entry, repeated_entry, repeated_entry})); }},
            Edit{"one_of_three_entries_alike_removed",
                 [] { return list_of(with_copies({repeated_entry, repeated_entry})); },
                 {"index.html"}, false, [](const TempDir&) {},
                 [] { return list_of(with_copies({repeated_entry, repeated_entry, repeated_entry})); }}),
        ::testing::Bool(), ::testing::ValuesIn(skeletons)),
    [](const ::testing::TestParamInfo<std::tuple<Edit, bool, Skeleton>>& info) {
      return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_tree_" : "_records_") +
             std::get<2>(info.param).name;
    });

}  // namespace
