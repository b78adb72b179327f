// An INI file (section headers in brackets, one "key=value" per line), read
// and written the way a program's own settings file is: section and key names
// match without regard to ASCII case, surrounding blanks are trimmed, lines
// beginning with ';' or '#' are comments, and a write changes only the line of
// the key it sets, so every other section, key, comment and line end stays
// byte for byte as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quorvel {

class TIniFile {
 public:
  // The longest value ReadString returns; longer values are cut to this length.
  static constexpr std::size_t kMaxValueLength = 2047;
  // A settings file is small: a larger one (or a device that never ends)
  // counts as unreadable.
  static constexpr std::size_t kMaxFileSize = std::size_t(1) << 20;

  // Reads `fileName` through the active file system (files.h). A missing
  // file, or a folder in its place, reads as empty, and opening never
  // creates it. A file that exists but cannot be read also reads as empty;
  // WriteString then refuses, since it would replace contents it never saw.
  explicit TIniFile(std::string fileName);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The value of `key` in `section`, at most kMaxValueLength characters, or
  // `defaultValue` when the file, the section or the key is missing. A key
  // present with an empty value reads as empty. Of repeated keys (or keys in
  // repeated sections) the first in the file counts.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;

  // Sets `key` in `section` to `value` and writes the file at once, creating
  // the file, the section or the key as needed. The file is replaced through
  // a temporary file and a rename, so a failed write leaves the old file
  // whole; where the folder takes no new file but the file itself is
  // writable, it is written in place. Raises EIniFileException with the text
  // "Unable to write to " + FileName() when the file cannot be written, the
  // existing file could not be read, or `value` holds a line break (which no
  // INI line can carry).
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  class TParsed;

  std::string fileName_;
  std::string text_;  // the file's bytes as read or last written
  bool unreadable_ = false;
  std::unique_ptr<TParsed> parsed_;
};

}  // namespace quorvel
