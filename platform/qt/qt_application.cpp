#include "platform/qt/qt_application.h"

#include <QEvent>
#include <QTimer>
#include <cstdlib>
#include <exception>

#include "platform/application.h"
#include "platform/errors.h"

namespace quorvel {
namespace {

// Quits the application after the first paint of the watched window.
class TQuitWhenShown final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};

void ReportCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ReportError(error);
  } catch (...) {
    ReportError(Exception("Unknown error"));
  }
}

}  // namespace

bool TQuorvelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
    // The event counts as handled: its handler ran as far as it could.
    return true;
  }
}

void RunReported(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ReportCurrentException();
  }
}

void QuitWhenShownIfAsked(QWidget& window) {
  if (std::getenv("QUORVEL_EXIT_WHEN_SHOWN")) {
    window.installEventFilter(new TQuitWhenShown(&window));
  }
}

}  // namespace quorvel
