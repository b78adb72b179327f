// Error types raised by Quorvel's platform layer and engine. Every error
// carries a readable message; for file errors it names the file and the
// system's reason. The window's standard error report and quorvel-cli's main
// catch them at the boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Root of every error this system raises on purpose.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reading or writing a file failed after it was opened (a read error, a full
// disk, a failed rename).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// A file could not be opened for reading.
class EFOpenError : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

// A file could not be created for writing.
class EFCreateError : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

// A dictionary file to load does not exist: "Dictionary file <name> not found".
class EDictionaryNotFound : public Exception {
 public:
  using Exception::Exception;
};

// A dictionary holds more entries or bytes than its 32-bit offsets reach.
class EDictionaryTooLarge : public Exception {
 public:
  using Exception::Exception;
};

// The configuration file could not be written: "Unable to write to <name>".
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace quorvel
