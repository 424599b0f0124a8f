// pdf_rebuild FILE.pdf: the text of a printed PDF rebuilt from its word
// boxes. pdf_rebuild --printout: a text printout from standard input in
// the same form, for comparing the two in scripts.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "tests/support/pdf_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pdf_rebuild FILE.pdf | --printout < TEXT\n", stderr);
    return 2;
  }
  const std::string arg = argv[1];
  std::string text;
  if (arg == "--printout") {
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    text = fiscora::testing::normalized_printout(input);
  } else {
    std::string error;
    if (!fiscora::testing::rebuild_pdf_text(arg, text, error)) {
      std::fprintf(stderr, "pdf_rebuild: %s: %s\n", arg.c_str(), error.c_str());
      return 1;
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
