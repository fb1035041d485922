#pragma once
// The problems of a run as diagnostics for the command line: the
// generator's messages, its errors and its warnings, each placed at the file
// it is about, named as the user named it (the directory argument joined
// with the file's name), with the line and column where the generator gives
// them.

#include <ostream>
#include <string>
#include <string_view>

#include "generator/entry_list_error.h"
#include "generator/module1.h"
#include "platform/diagnostic.h"
#include "platform/message_service.h"
#include "platform/text_file.h"

namespace folianth_gen {

// The program's name, the place of a problem that belongs to no file.
inline constexpr const char* program_name = "folianth-gen";

// `name` in the directory `dir` as the user wrote it: "in" and "in/" both
// give "in/doc1.xml".
std::string user_path(std::string_view dir, std::string_view name);

// The two directories of a run, as the user named them and as the generator
// names them (directory paths ending in one separator).
class RunPlaces {
 public:
  RunPlaces(std::string input_dir, std::string output_dir);

  const std::string& input_dir() const { return input_dir_; }
  const std::string& output_dir() const { return output_dir_; }

  // A message the generator shows, as it shows it in a box: the file it
  // begins with gives the place; a "line: N pos: M" line or a closing
  // "(line: N)" gives the line and column; lines after the first are the
  // cause.
  platform::Diagnostic of_message(const std::string& text) const;
  // The entry list that cannot be loaded: the parser's place and reason, or
  // the system's reason when the file could not be read at all.
  platform::Diagnostic of_entry_list_error(const generator::EntryListError& error) const;
  // A file that could not be read or written, with the system's reason.
  platform::Diagnostic of_file_error(const platform::FileError& error) const;
  // A see-also reference that names no entry's title.
  platform::Diagnostic of_unmatched(const generator::UnmatchedReference& reference) const;

 private:
  // The file `text` begins with, named as the user names it; empty when it
  // begins with none of the run's files.
  std::string file_named_at_start(std::string_view text) const;

  std::string input_dir_, output_dir_;  // as the user named them
  std::string in_dir_, out_dir_;        // as the generator names them
};

// The generator's message boxes on a command line: each message is one
// diagnostic line on `out`.
class DiagnosticMessages final : public platform::MessageService {
 public:
  DiagnosticMessages(const RunPlaces& places, std::ostream& out) : places_(&places), out_(&out) {}
  void show(const std::string& text) override;

 private:
  const RunPlaces* places_;
  std::ostream* out_;
};

// Writes `diagnostic` as one line on `out`.
void print(std::ostream& out, const platform::Diagnostic& diagnostic);

}  // namespace folianth_gen
