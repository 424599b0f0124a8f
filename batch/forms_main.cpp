// fiscora-forms: prints what a saved return computes, without the screen.
#include <cstdio>

#include "batch/batch_forms.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  fiscora::platform::watch_stop_signals();
  const int status = fiscora::batch::run_forms_batch(argc, argv, stdout, stderr);
  return fiscora::batch::close_output(stdout, stderr, status);
}
