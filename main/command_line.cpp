/*
 * Sorts the arguments into an answer that ends the run or a file name to start with. Help and
 * version text goes to the output stream, and a wrong call passes through usage_error, which names
 * the argument, repeats the usage and yields 2. The tests run in order, from the special options
 * down to the file name, and the later ones rely on what the earlier ones ruled out.
 */
#include "main/command_line.h"

#include <cstring>

namespace fiscora::app {

namespace {

void usage(std::FILE* to) {
  std::fputs(
      "usage: fiscora [FILE]      prepare a 1992 Form 1040 with Schedules A, B and D on the terminal\n"
      "       fiscora --help      show this text (also -h)\n"
      "       fiscora --version   show the version (also -V)\n"
      "FILE is a saved return (\".dat\" is added when the name has no extension); it is\n"
      "read at the first menu choice instead of asking for a file.\n"
      "Saved returns (NAME.dat) go where you name them, relative to the current directory.\n"
      "See fiscora(1) for the keys, printing (FISCORA_PRINTER) and the files it uses.\n",
      to);
}

bool is(const char* arg, const char* long_name, const char* short_name) {
  return std::strcmp(arg, long_name) == 0 || std::strcmp(arg, short_name) == 0;
}

int usage_error(std::FILE* err, const char* what, const char* arg) {
  std::fprintf(err, "fiscora: %s %s\n", what, arg);
  usage(err);
  return 2;
}

}  // namespace

int answer_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err, std::string& file) {
  file.clear();
  if (argc <= 1) return -1;
  const char* arg = argv[1];
  // Both options count only when they stand alone: "--help x" falls through to the dash test and
  // is an unknown option.
  if (argc == 2 && is(arg, "--help", "-h")) {
    usage(out);
    // Flushing here brings out a write error that buffering would hide, and turns the status into
    // 1.
    return std::fflush(out) == 0 ? 0 : 1;
  }
  if (argc == 2 && is(arg, "--version", "-V")) {
    std::fputs("fiscora (FISCORA 92) " FISCORA_VERSION "\n", out);
    return std::fflush(out) == 0 ? 0 : 1;
  }
  int next = 1;
  if (std::strcmp(arg, "--") == 0) {
    ++next;
  } else if (arg[0] == '-') {
    return usage_error(err, "unknown option", arg);
  }
  // With argc at least 2 by now, this is true only when "--" is the last argument.
  if (next >= argc) return usage_error(err, "a file name must follow", "--");
  if (argv[next][0] == '\0') return usage_error(err, "empty file name", "\"\"");
  if (next + 1 < argc) return usage_error(err, "unexpected argument", argv[next + 1]);
  file = argv[next];
  return -1;
}

}  // namespace fiscora::app
