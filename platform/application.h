// Facts about the running program: its file, its folder and its title, and
// the standard report of an error that escapes an event handler.
#pragma once

#include <exception>
#include <string>

namespace quorvel {

// Full path of the running program's file (from /proc/self/exe).
std::string ProgramFilePath();

// Folder of the running program's file, with a trailing '/'.
std::string ProgramFolder();

// The user's folder for configuration files, with a trailing '/':
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config/ when
// $HOME is one. Empty when neither gives a folder.
std::string UserConfigFolder();

// The title rule applied to a program file path: the file name without its
// folder, cut before its first '.', every letter after the first character in
// lowercase. "/opt/Quorvel-CLI.bin" gives "Quorvel-cli".
std::string ApplicationTitleFor(const std::string& programPath);

// The running program's title: ApplicationTitleFor(ProgramFilePath()).
std::string ApplicationTitle();

// The text the standard error report shows: the message with a full stop
// appended when its last character's code is above that of '.'.
std::string ErrorReportText(const std::string& message);

// Shows `error` the standard way: a box captioned with the application's
// title, a stop icon, one OK, and ErrorReportText of the error's message.
void ReportError(const std::exception& error);

}  // namespace quorvel
