// The application object of the window program. Qt gives an exception that
// leaves an event handler nowhere to go; this one catches it at the event's
// way in and shows it with the standard error report, and the program runs on.
#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

namespace quorvel {

class TQuorvelApplication final : public QApplication {
 public:
  TQuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `handler`, reporting any exception that escapes it with ReportError.
// Event handlers use it so that a handler run outside the event loop (from a
// test, or before exec) reports its errors the same way.
void RunReported(const std::function<void()>& handler);

// When the environment variable QUORVEL_EXIT_WHEN_SHOWN is set, quits the
// application as soon as `window` has first been painted, so that a timer
// around the process measures start-up. Does nothing otherwise.
void QuitWhenShownIfAsked(QWidget& window);

}  // namespace quorvel
