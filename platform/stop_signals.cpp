#include "platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace fiscora::platform {

namespace {
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop(int signal_number) { g_stop_signal = signal_number; }
}  // namespace

void watch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_stop;
  action.sa_flags = SA_RESTART;  // reads and writes carry on; the flag is looked at between steps
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal_number, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  // A file size limit makes the write that crosses it fail, to be reported,
  // instead of ending the program.
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int stop_requested() { return g_stop_signal; }

}  // namespace fiscora::platform
