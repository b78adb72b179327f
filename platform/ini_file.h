// An INI file (section headers in brackets, one "key=value" per line), read
// and written the way a program's own settings file is. Reading and writing
// find a key by one set of line rules (ReadIniValue, WithIniValue):
// - a line ends at CR LF, CR or LF; a UTF-8 signature at the start is skipped;
// - a line whose first non-blank byte is ';' or '#' is a comment;
// - '[' name ']' starts a section, whatever follows the ']';
// - name '=' value is a key, its name not empty;
// - any other line ('[' without ']', no '=') counts for nothing;
// - section and key names match without regard to ASCII case, and blanks
//   (spaces, tabs) around names and values are trimmed;
// - lines before the first section header belong to the section "";
// - of repeated keys, also in repeated sections, the first in the file counts.
// A write changes only the line of the key it sets, or adds lines for it, so
// every other section, key, comment and line end stays byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The value of `key` in `section` of the INI text `text` with its blanks
// trimmed, or nothing when the section or the key is missing.
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// Whether key lines can carry `key` in `section` set to `value` so that they
// read back as written: no name or value holds a line break or a NUL, or a
// blank at either end (reading trims those); the section's name holds no
// ']'; the key is not empty, holds no '=' and does not start like a comment
// or a section; the value has at most TIniFile::kMaxValueLength bytes.
bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value);

// `text` with `key` in `section` set to `value`, which must satisfy
// IniCanWrite. The key that ReadIniValue finds gets the new value in place;
// else the key is added after the last key of the first such section; else
// the section is added at the end. Added lines end the way the file's first
// line does (CR LF or LF).
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

// Whether a settings file may be written at `path`, an existing file or the
// folder that is to take one: the system grants write access and the mode
// has at least one write bit. The second part keeps a file or folder marked
// read-only (such as mode 0444) from being rewritten by a user whom the
// system lets write anything (root).
bool MayWrite(const std::string& path);

class TIniFile {
 public:
  // The longest value ReadString returns; longer values are cut to this length.
  static constexpr std::size_t kMaxValueLength = 2047;
  // A settings file is small: a larger one (or a device that never ends)
  // counts as unreadable.
  static constexpr std::size_t kMaxFileSize = std::size_t(1) << 20;

  // Reads `fileName` through the active file system (files.h). A missing
  // file, or a folder in its place, reads as empty, and opening never
  // creates it. A file that exists but cannot be read also reads as empty.
  explicit TIniFile(std::string fileName);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The value of `key` in `section` by ReadIniValue, cut to kMaxValueLength
  // characters, or `defaultValue` when the file, the section or the key is
  // missing. A key present with an empty value reads as empty.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;

  // Sets `key` in `section` to `value` by WithIniValue and writes the file at
  // once, creating the file (and the folders that lead to it, private to the
  // user), the section or the key as needed. The file is read again under
  // the lock of TFileSystem::UpdateFile, which every writer of it here
  // takes, and only the key's line changes, so what another program wrote
  // since this object read the file stays. The file is replaced through a
  // temporary file and a rename, so a failed write leaves the old file
  // whole; it is never rewritten in place. Raises EIniFileException with the
  // text "Unable to write to " + FileName() when the file cannot be read or
  // written (also when its folder takes no new file), is marked read-only
  // (see MayWrite), or when the lines cannot carry the key or the value
  // (see IniCanWrite). Afterwards ReadString reads the file as written.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string fileName_;
  std::string text_;  // the file's bytes as read or last written
};

}  // namespace quorvel
