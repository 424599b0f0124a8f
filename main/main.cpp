// fiscora: the full-screen program on the terminal.
#include <cstdio>
#include <memory>
#include <string>

#include "main/command_line.h"
#include "main/main_program.h"
#include "main/program.h"
#include "platform/form_package_location.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
  std::string named_file;
  if (const int status = fiscora::app::answer_command_line(argc, argv, stdout, stderr, named_file); status >= 0)
    return status;

  auto console = std::make_unique<fiscora::platform::TerminalConsole>();
  if (!console->ok()) {
    std::fprintf(stderr, "fiscora: %s\n", console->error().c_str());
    return 1;
  }
  auto program = std::make_unique<fiscora::app::Program>(*console);
  program->main.named_file = named_file;
  program->main.package_lookup = fiscora::platform::running_program_lookup();
  program->main.recovery_places = fiscora::store::recovery_places();
  // The report follows once the terminal is given back (the console ends
  // the process after this handler with the status of the signal).
  console->set_termination_handler([&program, &console](int signal_number) {
    const std::string report = fiscora::app::on_termination(*program, signal_number);
    console->restore();
    std::fprintf(stderr, "%s\n", report.c_str());
  });
  const int status = fiscora::app::run_program(*program);
  console->restore();
  if (!program->main.exit_report.empty()) std::fprintf(stderr, "fiscora: %s\n", program->main.exit_report.c_str());
  return status;
}
