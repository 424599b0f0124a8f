// fiscora: the full-screen program on the terminal.
#include <cstdio>
#include <memory>

#include "main/main_program.h"
#include "main/program.h"
#include "platform/terminal/terminal_console.h"

int main() {
  auto console = std::make_unique<fiscora::platform::TerminalConsole>();
  if (!console->ok()) {
    std::fprintf(stderr, "fiscora: %s\n", console->error().c_str());
    return 1;
  }
  auto program = std::make_unique<fiscora::app::Program>(*console);
  console->set_termination_handler([&program](int signal_number) {
    fiscora::app::on_termination(*program, signal_number);
  });
  fiscora::app::run_program(*program);
  console->restore();
  return 0;
}
