// Feeds arbitrary bytes to the INI reader and writer. The first byte picks a
// section and the second a key (from the lists in tests/support/ini_check.h,
// by remainder: 'A' is the first of each), the bytes up to the next LF are
// the value and the rest is the file. Every write that IniCanWrite allows
// must keep the promise IniWriteProblem checks: the value reads back, and
// nothing else changes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ini_file.h"
#include "tests/support/ini_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::testing;
  if (size < 2) return 0;
  const std::string& section = kIniSections[data[0] % kIniSections.size()];
  const std::string& key = kIniKeys[data[1] % kIniKeys.size()];
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t lineEnd = rest.find('\n');
  const std::string value = rest.substr(0, lineEnd);
  const std::string text = lineEnd == std::string::npos ? "" : rest.substr(lineEnd + 1);

  for (const std::string& s : kIniSections) {
    for (const std::string& k : kIniKeys) ReadIniValue(text, s, k);
  }
  if (!IniCanWrite(section, key, value)) return 0;
  const std::string written = WithIniValue(text, section, key, value);
  if (!IniWriteProblem(text, written, section, key, value).empty()) __builtin_trap();
  return 0;
}
