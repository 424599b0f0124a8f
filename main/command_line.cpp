#include "main/command_line.h"

#include <cstring>

namespace fiscora::app {

namespace {

void usage(std::FILE* to) {
  std::fputs(
      "usage: fiscora             prepare a 1992 Form 1040 with Schedules A, B and D on the terminal\n"
      "       fiscora --help      show this text\n"
      "       fiscora --version   show the version\n"
      "Saved returns (NAME.dat) go where you name them, relative to the current directory.\n"
      "See fiscora(1) for the keys, printing (FISCORA_PRINTER) and the files it uses.\n",
      to);
}

}  // namespace

int answer_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  if (argc <= 1) return -1;
  const char* arg = argv[1];
  if (argc == 2 && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
    usage(out);
    return std::fflush(out) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(arg, "--version") == 0) {
    std::fputs("fiscora (FISCORA 92) " FISCORA_VERSION "\n", out);
    return std::fflush(out) == 0 ? 0 : 1;
  }
  std::fprintf(err, "fiscora: %s %s\n", arg[0] == '-' ? "unknown option" : "unexpected argument", arg);
  usage(err);
  return 2;
}

}  // namespace fiscora::app
