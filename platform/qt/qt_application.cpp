#include "platform/qt/qt_application.h"

#include <exception>

#include "platform/application.h"
#include "platform/errors.h"

namespace quorvel {
namespace {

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

}  // namespace quorvel
