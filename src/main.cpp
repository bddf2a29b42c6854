// Process entry.
#include <string>

#include "app/command_line.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  // Taken before Qt removes its own options, so that the main window sees
  // the command line as it was given.
  const std::string command_line = CommandLineFromArgs(argc, argv);
  HelmrodApplication qt(argc, argv);
  Application application(qt);
  return application.Run(command_line);
}
