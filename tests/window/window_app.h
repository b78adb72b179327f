// The one application object that the window tests share. Qt allows one per
// process; it is made on first use, so listing the tests needs no display.
#pragma once

#include <memory>

#include "platform/qt/qt_application.h"

namespace quorvel::testing {

inline TQuorvelApplication& Application() {
  static int argc = 1;
  static char name[] = "quorvel_window_test";
  static char* argv[] = {name, nullptr};
  static auto* application = new TQuorvelApplication(argc, argv);
  return *application;
}

}  // namespace quorvel::testing
