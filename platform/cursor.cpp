/*
 * Saves the active backend's cursor before setting the hourglass, so nested guards restore
 * correctly.
 */
#include "platform/cursor.h"

namespace quorvel {

TBusyCursor::TBusyCursor() : saved_(Backend().CurrentCursor()) {
  Backend().SetCursor(TCursorShape::HourGlass);
}

TBusyCursor::~TBusyCursor() { Backend().SetCursor(saved_); }

}  // namespace quorvel
