// The Brassol executable: the start-up procedure, with its thread hooks, under the Qt front end.
#include <csignal>

#include "brassol/app/startup.h"
#include "ui/qt/run_program.h"

int main(int argc, char** argv) {
  // A write past the file size limit fails with the store's "file size limit" message, shown to
  // the user, rather than ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return uiqt::runProgram(argc, argv, brassol::BrassolProgram());
}
