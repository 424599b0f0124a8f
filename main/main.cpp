// fiscora: the full-screen program on the terminal.
#include <cstdio>
#include <memory>

#include "main/command_line.h"
#include "main/main_program.h"
#include "main/program.h"
#include "platform/form_package_location.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
  if (const int status = fiscora::app::answer_command_line(argc, argv, stdout, stderr); status >= 0) return status;

  auto console = std::make_unique<fiscora::platform::TerminalConsole>();
  if (!console->ok()) {
    std::fprintf(stderr, "fiscora: %s\n", console->error().c_str());
    return 1;
  }
  auto program = std::make_unique<fiscora::app::Program>(*console);
  program->main.package_lookup = fiscora::platform::running_program_lookup(true);
  console->set_termination_handler([&program](int signal_number) {
    fiscora::app::on_termination(*program, signal_number);
  });
  const int status = fiscora::app::run_program(*program);
  console->restore();
  if (!program->main.exit_report.empty()) std::fprintf(stderr, "fiscora: %s\n", program->main.exit_report.c_str());
  return status;
}
