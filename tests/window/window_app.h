// The one application object that the window tests share. Qt allows one per
// process; it is made on first use, so listing the tests needs no display,
// and deleted once all tests have run, before static objects go.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/qt/qt_application.h"

namespace quorvel::testing {

class TApplicationEnvironment : public ::testing::Environment {
 public:
  static TQuorvelApplication& Get() {
    static int argc = 1;
    static char name[] = "quorvel_window_test";
    static char* argv[] = {name, nullptr};
    if (!application_) application_ = std::make_unique<TQuorvelApplication>(argc, argv);
    return *application_;
  }
  void TearDown() override { application_.reset(); }

 private:
  static inline std::unique_ptr<TQuorvelApplication> application_;
};

inline ::testing::Environment* const kApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

inline TQuorvelApplication& Application() { return TApplicationEnvironment::Get(); }

}  // namespace quorvel::testing
