#pragma once
// What the file-safety tests of folianth-gen share: making an input
// directory, reading back what a run left, and a run that is not waited for
// without end.

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "tests/cli/declared_skeletons.h"
#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace cli_testing {

// Skeletons that declare the pages' code page: runs over them warn of nothing.
const std::string index_skeleton = "<html lang=\"ja\">" + declared_head + "<body><BLOCKQUOTE/></body></html>";
const std::string content_skeleton =
    "<html lang=\"ja\">" + declared_head + "<body><h1><mokuji/></h1><pre><rdescription/></pre><p><link/></p></body></html>";

// An entry list of `count` entries titled "entry N" + `mark`, each
// describing itself with `mark` and referring to the next one.
inline std::string entry_list(int count, const std::string& mark) {
  std::string text = "<list>\n";
  for (int i = 1; i <= count; ++i) {
    text += "<e><title>entry " + std::to_string(i) + mark + "</title><description>" + mark +
            "</description><seealso>entry " + std::to_string(i % count + 1) + mark + "</seealso></e>\n";
  }
  return text + "</list>\n";
}

// Fills `in` with an entry list and both skeletons.
inline void write_inputs(const testing_support::TempDir& in, const std::string& doc1) {
  in.write("doc1.xml", doc1);
  in.write("index-skel.xml", index_skeleton);
  in.write("cont-skel2.xml", content_skeleton);
}

// The names in `dir`, but the record of the last run, which a run that
// wrote the manual leaves beside it (its own test in folianth_gen_test).
inline std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    if (entry.path().filename() != ".folianth-run") names.insert(entry.path().filename().string());
  return names;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of `dir` by name, with its bytes.
inline std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : names_in(dir)) files[name] = read_file(dir / name);
  return files;
}

// "index.html", or "a" + at least three digits + ".html".
inline bool is_page_name(std::string_view name) {
  if (name == "index.html") return true;
  if (name.size() < 9 || !name.starts_with('a') || !name.ends_with(".html")) return false;
  return name.substr(1, name.size() - 6).find_first_not_of("0123456789") == std::string_view::npos;
}

// A page as the generator writes it: the root element on one line, CR LF.
inline bool is_whole_page(const std::string& bytes) {
  return bytes.starts_with("<html lang=\"ja\">") && bytes.ends_with("</html>\r\n") && bytes.find("\r\n") == bytes.size() - 2;
}

#ifndef _WIN32
// Waits for `child` as finish_program does, but kills it first when it has
// not ended within `limit`: a run that hangs fails the test instead of
// stopping the suite. `timed_out` tells which. (Windows: program_run_windows.h.)
inline Outcome finish_within(pid_t child, const testing_support::TempDir& scratch, std::chrono::seconds limit,
                             bool& timed_out) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  timed_out = false;
  for (;;) {
    // WNOWAIT: the child stays to be collected by finish_program.
    siginfo_t info{};
    if (child <= 0 || ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid == child)
      break;
    if (std::chrono::steady_clock::now() >= deadline) {
      timed_out = true;
      ::kill(child, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return finish_program(child, scratch);
}
#endif

}  // namespace cli_testing
