// Process entry.
#include <string>

#include "app/command_line.h"
#include "startup/application.h"
#include "startup/automatisering.h"
#include "ui/qt_dispatcher.h"
#include "ui/qt_image_codec.h"

int main(int argc, char** argv) {
  // The automation's arguments are not part of the program's command line.
  const auto automatisering = NeemAutomatiseringUit(argc, argv);
  // Taken before Qt removes its own options, so that the main window sees
  // the command line as it was given.
  const std::string command_line = CommandLineFromArgs(argc, argv);
  HelmrodApplication qt(argc, argv);
  QtDispatcher dispatcher;  // worker threads reach the main thread through it
  InstallQtImageCodec();    // pictures of material are decoded through Qt
  Application application(qt);
  if (automatisering) application.ZetAutomatisering(*automatisering);
  return application.Run(command_line);
}
