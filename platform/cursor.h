// The busy cursor shown while a long operation runs.
#pragma once

#include "platform/backend.h"

namespace quorvel {

// Shows the hourglass for its lifetime and restores the cursor it found on
// every way out, an exception included.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  TCursorShape saved_;
};

}  // namespace quorvel
