// Writes the benchmark page to a file, in Shift_JIS or converted, for
// whole-process measurements of tavix-cli against iconv and nkf.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Page.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: encoding_make_page OUT [MEGABYTES] [sjis|euc|jis]\n");
    return 2;
  }
  size_t mb = argc > 2 ? size_t(std::strtoul(argv[2], nullptr, 10)) : 10;
  std::string page = MakeSjisPage(mb << 20);
  if (argc > 3 && std::strcmp(argv[3], "euc") == 0) page = SjisToEuc(page);
  if (argc > 3 && std::strcmp(argv[3], "jis") == 0) page = SjisToJis(page);
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size() || std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
