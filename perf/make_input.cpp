// Writes an input directory for benchmark runs: an entry list of N entries,
// each with title, arguments, description, file and SEEALSO see-also
// references (3 unless given: to entries before and after it; any further
// ones to the entries that follow it, round the list), and the two
// skeletons, which declare the code page the pages are written in.
//
//   make_input DIR N [SEEALSO]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string title_of(long i) { return "command-" + std::to_string(i); }

// The title the entry `i` (from 1) names in its see-also reference `j`
// (from 0).
std::string reference_of(long i, long j, long count) {
  switch (j) {
    case 0: return title_of(i % count + 1);
    case 1: return title_of((i + count / 2) % count + 1);
    case 2: return title_of((i + count - 2) % count + 1);
    default: return title_of((i + j - 2) % count + 1);
  }
}

void write_entry_list(const std::filesystem::path& dir, long count, long references) {
  std::ofstream out(dir / "doc1.xml", std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manual>\n";
  for (long i = 1; i <= count; ++i) {
    out << "  <entry>\n"
        << "    <title>" << title_of(i) << "</title>\n"
        << "    <arguments>buffer &amp; position " << i << "</arguments>\n"
        << "    <description>コマンド " << i
        << " はバッファの内容を処理します。Processes the buffer &lt;n&gt; times.</description>\n"
        << "    <file>src/commands/cmd" << (i % 97) << ".c</file>\n";
    for (long j = 0; j < references; ++j) out << "    <seealso>" << reference_of(i, j, count) << "</seealso>\n";
    out << "  </entry>\n";
  }
  out << "</manual>\n";
}

void write_skeletons(const std::filesystem::path& dir) {
  std::ofstream(dir / "index-skel.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>"
         "<title>リファレンス マニュアル</title></head>\n"
         "<body><h1>リファレンス マニュアル</h1>\n<BLOCKQUOTE></BLOCKQUOTE>\n</body></html>\n";
  std::ofstream(dir / "cont-skel2.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>"
         "<title>リファレンス</title></head>\n<body>\n"
         "<h1><mokuji/></h1>\n<h2>引数</h2><rarguments/>\n<h2>説明</h2><rdescription/>\n"
         "<h2>ファイル</h2><rfile/>\n<p>関連項目: <link/></p>\n"
         "<p><a href=\"index.html\">目次へ</a></p>\n</body></html>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: make_input DIR N [SEEALSO]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  if (count < 1) {
    std::cerr << "make_input: N must be at least 1\n";
    return 2;
  }
  const long references = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 3;
  if (references < 0) {
    std::cerr << "make_input: SEEALSO must not be negative\n";
    return 2;
  }
  std::filesystem::create_directories(dir);
  write_entry_list(dir, count, references);
  write_skeletons(dir);
  return 0;
}
