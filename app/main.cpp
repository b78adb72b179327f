// The window program: the check for a display, the application object, the
// shared dictionary, the main window, then the event loop until the window
// is closed.
//
// One hook exists for measuring and scripting: when the environment variable
// QUORVEL_EXIT_WHEN_SHOWN is set, the program quits as soon as the window has
// first been painted, so a timer around the process measures start-up.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "dictionary/UDict.h"
#include "mainwindow/U_Quorvel.h"
#include "platform/files.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_display.h"

int main(int argc, char** argv) {
  if (const auto message = quorvel::MissingDisplayMessage(argc, argv, std::getenv)) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return 1;
  }
  quorvel::RemoveTemporaryFileOnSignals();
  quorvel::TQuorvelApplication application(argc, argv);
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvel.Quorvel"));
  quorvel::TQtBackend backend;
  quorvel::SetBackend(&backend);

  quorvel::StartDictionaryUnit();

  quorvel::TForm1 form1;
  backend.SetMainWindow(&form1);

  quorvel::QuitWhenShownIfAsked(form1);

  form1.show();
  const int result = QApplication::exec();
  quorvel::SetBackend(nullptr);
  return result;
}
