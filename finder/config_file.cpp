/*
 * Wraps the platform's whole-file calls: reading turns a failure into empty text, while saving
 * lets it reach the caller.
 */
#include "finder/config_file.h"

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel::finder {

std::string ReadConfigFile(const std::string& path, std::size_t largest) {
  if (path.empty() || !FileExists(path)) return {};
  try {
    return FileSystem().ReadWholeFile(path, largest);
  } catch (const Exception&) {
    return {};
  }
}

void SaveConfigFile(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    const std::size_t parent = folder.rfind('/');
    // The parent comes first, as mkdir makes one level at a time. Results are ignored because
    // mkdir also fails on a folder that exists.
    if (parent != std::string::npos && parent > 0) ::mkdir(folder.substr(0, parent).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
  }
  FileSystem().ReplaceFile(path, text);
}

}  // namespace quorvel::finder
