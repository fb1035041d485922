#include "generator/messages.h"

#include <cstdio>

#include "platform/directory_path.h"
#include "skeleton/load_failure.h"

namespace generator {
namespace {

using platform::Diagnostic;
using platform::Severity;

Diagnostic error_at(const std::string& path, int line, std::string text, std::string cause = {}) {
  return {Severity::error, path, line > 0 ? line : 0, 0, std::move(text), std::move(cause)};
}

Diagnostic warning_at(const std::string& path, int line, std::string text) {
  return {Severity::warning, path, line > 0 ? line : 0, 0, std::move(text), {}};
}

// The parser's place of a load failure, where it gives one.
Diagnostic load_failure_at(const std::string& path, const dom::ParseError& error, std::string text) {
  Diagnostic diagnostic = error_at(path, error.line, std::move(text), skeleton::load_failure_cause(path, error));
  if (diagnostic.line > 0 && error.linepos > 0) diagnostic.column = error.linepos;
  return diagnostic;
}

std::string file_name_of(const std::string& path) {
  const std::size_t separator = path.rfind(platform::path_separator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string node_kind(const dom::Node& node) {
  switch (node.nodeType()) {
    case dom::NODE_TEXT: return "テキスト";
    case dom::NODE_CDATA_SECTION: return "CDATA セクション";
    case dom::NODE_COMMENT: return "コメント";
    case dom::NODE_PROCESSING_INSTRUCTION: return "処理命令";
    case dom::NODE_ENTITY_REFERENCE: return "実体参照";
    default: return node.nodeTypeString();
  }
}

// "3, 7 行目"
std::string lines_text(const std::vector<int>& lines) {
  std::string text;
  for (const int line : lines) {
    if (!text.empty()) text += ", ";
    text += std::to_string(line);
  }
  return text + " 行目";
}

std::string code_point_text(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

// What a browser shows for the C1 control character `code_point`: HTML
// reads a character reference to one as the character of Windows-1252 at
// that byte, and five bytes have none there. Empty for those.
std::string_view shown_by_browsers(char32_t code_point) {
  static constexpr std::string_view windows_1252[32] = {
      "€", "",  "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "",  "Ž", "",
      "",  "‘", "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "",  "ž", "Ÿ",
  };
  if (code_point < 0x80 || code_point > 0x9f) return {};
  return windows_1252[code_point - 0x80];
}

// The English words platform::FileError gives the failure, in Japanese.
std::string_view failed_action_in_japanese(std::string_view action) {
  if (action == "cannot write") return "書き出せません";
  if (action == "cannot replace") return "置き換えられません";
  if (action == "cannot open") return "開けません";
  if (action == "cannot read") return "読み込めません";
  return action;
}

constexpr std::string_view charset_meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>";

}  // namespace

Diagnostic entry_list_not_loaded(const std::string& path, const dom::ParseError& error) {
  // The parser's own words name its function and a place inside the text.
  if (error.text_too_long_in > 0)
    return error_at(path, error.text_too_long_in, "can't open " + path,
                    "この項目のテキストが長すぎます: 1 つのテキストは 10,000,000 バイトまでです");
  return load_failure_at(path, error, "can't open " + path);
}

Diagnostic entry_not_an_element(const std::string& path, std::size_t position, const dom::Node& node, int line) {
  return error_at(path, line,
                  std::to_string(position) + " 番目の項目が要素ではなく" + node_kind(node) + "です");
}

Diagnostic entry_without_title(const std::string& path, std::size_t position, const dom::Node& entry) {
  return error_at(path, entry.sourceLine(),
                  std::to_string(position) + " 番目の項目 <" + entry.nodeName() +
                      "> に子ノードがありません (最初の子ノードが項目のタイトルになります)");
}

Diagnostic duplicate_title(const std::string& path, int line, std::string_view title, int first_line) {
  return warning_at(path, line,
                    "タイトル \"" + std::string(title) + "\" は " + std::to_string(first_line) +
                        " 行目の項目と同じです: 関連項目のリンクは最初の項目にしか届きません");
}

Diagnostic control_character(const std::string& path, int line, std::string_view child, char32_t code_point) {
  const std::string_view shown = shown_by_browsers(code_point);
  return warning_at(path, line,
                    "<" + std::string(child) + "> に制御文字 " + code_point_text(code_point) + " があります: " +
                        (shown.empty() ? std::string("ブラウザーには何も表示されません")
                                       : "ブラウザーには \"" + std::string(shown) + "\" と表示されます"));
}

Diagnostic unmatched_reference(const std::string& path, int line, std::string_view text, std::string_view page) {
  return warning_at(path, line,
                    "関連項目 \"" + std::string(text) + "\" に一致する項目がありません (" + std::string(page) + ")");
}

Diagnostic index_skeleton_not_loaded(Wording wording, const std::string& path, const dom::ParseError& error) {
  const std::string name = file_name_of(path);
  if (wording == Wording::command_line) return load_failure_at(path, error, name + "のロードに失敗しました");
  return load_failure_at(path, error,
                         name + "のロードに失敗しました " + "\r" + error.reason + "\r" + "line: " +
                             std::to_string(error.line) + "pos: " + std::to_string(error.linepos));
}

Diagnostic links_element_count(const std::string& path, std::string_view element, const std::vector<int>& lines) {
  std::string text = file_name_of(path) + " には " + std::string(element) + " 要素がちょうど 1 個必要ですが、" +
                     std::to_string(lines.size()) + " 個見つかりました";
  if (lines.empty()) return error_at(path, 0, text);
  return error_at(path, lines[1], text + " (" + lines_text(lines) + ")");
}

Diagnostic content_skeleton_not_loaded(Wording wording, const std::string& path, const dom::ParseError& error) {
  if (wording == Wording::command_line) return load_failure_at(path, error, file_name_of(path) + "のロードに失敗しました");
  return skeleton::load_failure(path, error);
}

Diagnostic placeholder_in_raw_text(const std::string& path, int line, std::string_view placeholder,
                                   std::string_view raw_text_element) {
  return error_at(path, line,
                  "プレースホルダー <" + std::string(placeholder) + "> が <" + std::string(raw_text_element) +
                      "> 要素の中にあります: script と style の中では項目リストのテキストがそのままスクリプトや"
                      "スタイルになるので、このスケルトンは使えません");
}

Diagnostic placeholder_as_root(const std::string& path, int line, std::string_view placeholder) {
  return error_at(path, line,
                  "プレースホルダー <" + std::string(placeholder) +
                      "> がルート要素です: 項目の内容に置き換えるとページにルート要素が残らないので、このスケルトンは使えません");
}

Diagnostic placeholder_repeated(const std::string& path, std::string_view placeholder, const std::vector<int>& lines,
                                std::string_view first_page) {
  return warning_at(path, lines.size() > 1 ? lines[1] : 0,
                    "プレースホルダー <" + std::string(placeholder) + "> が " + std::to_string(lines.size()) +
                        " 個あります (" + lines_text(lines) +
                        "): 置き換えるときにちょうど 1 個でないので、項目の内容に置き換えられずに残るページがあります"
                        " (最初は " + std::string(first_page) + ")");
}

Diagnostic charset_missing(const std::string& path, bool has_head, int line) {
  if (!has_head) {
    return warning_at(path, line,
                      "head 要素がないので文字コードが宣言されていません: ページは Shift_JIS で書き出されるので、"
                      "<head>" + std::string(charset_meta) + "</head> を書いてください");
  }
  return warning_at(path, line,
                    "head に文字コードの宣言がありません: ページは Shift_JIS で書き出されるので、head に " +
                        std::string(charset_meta) + " を書いてください");
}

Diagnostic charset_not_code_page_932(const std::string& path, int line, std::string_view charset) {
  return warning_at(path, line,
                    "文字コード \"" + std::string(charset) +
                        "\" が宣言されていますが、ページは Shift_JIS で書き出されます: charset=Shift_JIS と書いて"
                        "ください");
}

Diagnostic stale_pages_left(Wording wording, const std::string& out_dir, std::size_t count, std::string_view first) {
  std::string text = "前の実行のページが " + std::to_string(count) + " 個残っていて、どのリンクからも届きません (" +
                     (count > 1 ? "最初は " : "") + std::string(first) + ")";
  if (wording == Wording::command_line) text += ": --prune で削除できます";
  return warning_at(out_dir, 0, text);
}

Diagnostic file_failure(Wording wording, const platform::FileError& error) {
  return error_at(error.path(), 0,
                  wording == Wording::window ? std::string(failed_action_in_japanese(error.action())) : error.action(),
                  error.reason());
}

Diagnostic empty_directory(Wording wording, bool input) {
  if (wording == Wording::command_line)
    return program_problem(usage_problem_text(input ? UsageProblem::empty_input_directory
                                                    : UsageProblem::empty_output_directory));
  return error_at({}, 0, input ? "入力ディレクトリが指定されていません" : "出力ディレクトリが指定されていません");
}

Diagnostic sample_element_without_child(const std::string& file, const dom::Node& element) {
  return error_at(file, element.sourceLine(), "要素 <" + element.nodeName() + "> に子ノードがないので title を読めません");
}

Diagnostic no_document_for_attribute() { return error_at({}, 0, "文書がないので属性 filename を作れません"); }

Diagnostic sample_without_root(const std::string& file, const dom::ParseError& error) {
  Diagnostic diagnostic = error_at(file, error.line, (file.empty() ? std::string("文書") : file + " ") +
                                                         "にルート要素がありません");
  if (error.errorCode == 0) return diagnostic;
  diagnostic.cause = error.reason;
  if (diagnostic.line > 0 && error.linepos > 0) diagnostic.column = error.linepos;
  return diagnostic;
}

Diagnostic sample_root_without_children(const std::string& file, const dom::Node& root) {
  return error_at(file, root.sourceLine(), "ルート要素 <" + root.nodeName() + "> に子ノードがありません");
}

Diagnostic tagged_entry_missing(const std::string& file, std::string_view title, std::string_view kept_file) {
  return error_at(file, 0,
                  "title が \"" + std::string(title) + "\" のエントリが見つかりません: " + std::string(kept_file) +
                      " は書き込んでいません");
}

Diagnostic no_sample_read(std::string_view first, std::string_view second) {
  return error_at({}, 0,
                  "文書がありません: 先に " + std::string(first) + " (Command1) か " + std::string(second) +
                      " (loadXML) を読み込んでください");
}

Diagnostic process_before_a_run() {
  return error_at({}, 0,
                  "生成ウィンドウでまだ「実行」していないので、入力と出力のディレクトリがありません: Process は何も書き込み"
                  "ません");
}

Diagnostic no_template_source() { return error_at({}, 0, "テンプレートを適用する元の文書 (work_doc) がありません"); }

Diagnostic stylesheet_without_root() { return error_at({}, 0, "スタイルシートにルート要素がありません"); }

Diagnostic template_file_not_loaded(const std::string& path) {
  return error_at(path, 0, "エラー 10: 読み込めませんでした");
}

std::string waiting_for_another_run(std::string_view dir) {
  return "waiting for another run writing to " + (dir.empty() ? std::string(".") : std::string(dir));
}

std::string waiting_status() { return "待機中"; }

std::string waiting_status_detail(std::string_view dir) {
  return "別の実行が " + std::string(dir) + " に書き込んでいます。終わるまで待ちます";
}

std::string usage_problem_text(UsageProblem problem, std::string_view argument) {
  switch (problem) {
    case UsageProblem::no_directories: return "no input directory and no output directory given";
    case UsageProblem::no_output_directory: return "no output directory given";
    case UsageProblem::extra_argument: return "one argument too many: '" + std::string(argument) + "'";
    case UsageProblem::empty_input_directory: return "the input directory is an empty string";
    case UsageProblem::empty_output_directory: return "the output directory is an empty string";
    case UsageProblem::unknown_option: return "unknown option '" + std::string(argument) + "'";
  }
  return {};
}

Diagnostic program_problem(std::string text, std::string cause) {
  return error_at(program_name, 0, std::move(text), std::move(cause));
}

Diagnostic cannot_remove_page(const std::string& path, std::string reason) {
  return error_at(path, 0, "cannot remove", std::move(reason));
}

std::string manual_written(std::size_t entries, std::string_view out_dir, std::size_t warnings) {
  return std::to_string(entries) + " 項目のマニュアルを " + std::string(out_dir) + " に書き出しました (警告 " +
         std::to_string(warnings) + " 件)";
}

std::string pages_pruned(std::size_t removed) { return "古いページを " + std::to_string(removed) + " 個削除しました"; }

std::string pages_being_written(std::size_t written, std::size_t total) {
  return "ページを書き出しています " + std::to_string(written) + "/" + std::to_string(total);
}

}  // namespace generator
