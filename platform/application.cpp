/*
 * Derives the program's folder and title from the path the kernel gives for the running
 * executable, finds the configuration folder from the environment, and hands errors to the active
 * backend. Nothing is cached, so the link and the variables are read anew on every call. When the
 * link can't be read the path is empty, which makes the folder "./" and the title empty.
 */
#include "platform/application.h"

#include <climits>
#include <cstdlib>

#include <unistd.h>

#include "platform/backend.h"

namespace quorvel {

std::string ProgramFilePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0) return {};
  // readlink adds no terminating null, so the string's end comes from the returned length.
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ProgramFolder() {
  const std::string path = ProgramFilePath();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string UserConfigFolder() {
  // Relative paths in these variables are to be ignored, as the user's
  // configuration must not depend on the current folder.
  const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
  // Strips slashes before adding one, so "/home/u//" gives "/home/u/" and the root "/" stays "/".
  const auto asFolder = [](std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path + "/";
  };
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (absolute(configHome)) return asFolder(configHome);
  const char* home = std::getenv("HOME");
  return absolute(home) ? asFolder(home) + ".config/" : std::string();
}

std::string ApplicationTitleFor(const std::string& programPath) {
  const std::size_t slash = programPath.rfind('/');
  std::string title = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] + ('a' - 'A'));
  }
  return title;
}

std::string ApplicationTitle() { return ApplicationTitleFor(ProgramFilePath()); }

std::string ErrorReportText(const std::string& message) {
  // "Done!" stays as it is, since '!' sorts below '.', while "Why?" becomes "Why?.". The cast
  // keeps bytes from 128 up above '.' where char is signed.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
  return message;
}

void ReportError(const std::exception& error) {
  Backend().ShowErrorBox(ApplicationTitle(), ErrorReportText(error.what()));
}

}  // namespace quorvel
