// The word finder `quorvel-finder [FILE]`: the check for a display, the
// application object, the shared dictionary, the finder's window on FILE or
// the large dictionary, then the event loop until the window is closed.
//
// As for `quorvel`, QUORVEL_EXIT_WHEN_SHOWN makes the program quit once its
// window has first been painted, so a timer around the process measures
// start-up.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "dictionary/UDict.h"
#include "finder/finder_window.h"
#include "platform/files.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_display.h"

namespace {

constexpr const char* kUsage =
    "usage: quorvel-finder [FILE]\n"
    "Finds words in FILE, or in the large dictionary that Dic.ini names:\n"
    "one-letter variants, patterns, anagrams, racks, the Spelling Bee,\n"
    "phrases, ladders and ranges of words, answered as you type.\n";

}  // namespace

int main(int argc, char** argv) {
  // The arguments are read before Qt takes its own (-platform and the like).
  std::optional<std::string> file;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (const auto message = quorvel::MissingDisplayMessage(argc, argv, std::getenv)) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return 1;
  }
  quorvel::RemoveTemporaryFileOnSignals();
  quorvel::TQuorvelApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-') &&
                               arguments[1] != QStringLiteral("-"))) {
    std::fprintf(stderr, "quorvel-finder: expected at most one FILE\n%s", kUsage);
    return 2;
  }
  if (arguments.size() == 2) file = arguments[1].toLocal8Bit().toStdString();
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvel.QuorvelFinder"));
  quorvel::TQtBackend backend;
  quorvel::SetBackend(&backend);

  quorvel::StartDictionaryUnit();

  quorvel::finder::TFinderWindow window(file);
  backend.SetMainWindow(&window);

  quorvel::QuitWhenShownIfAsked(window);

  window.show();
  const int result = QApplication::exec();
  quorvel::SetBackend(nullptr);
  return result;
}
