// The configuration file "Dic.ini" and the program's shared dictionary:
// where the dictionaries made for the running program come from.
#pragma once

#include <memory>
#include <string>

#include "dictionary/dictionary.h"

namespace quorvel {

// Makes a dictionary for the running program: its folder is the program's,
// and it reads the configuration file.
std::unique_ptr<TDic> CreateDic();
// Makes a dictionary whose program folder is `programDir` (a trailing '/' is
// added if missing), reading the configuration file there.
std::unique_ptr<TDic> CreateDic(std::string programDir);
// Makes a dictionary for the running program that never opens the
// configuration file, for callers that name the file to load themselves.
std::unique_ptr<TDic> CreateDicWithoutConfiguration();

// The program's one dictionary, made by StartDictionaryUnit.
extern std::unique_ptr<TDic> WordDic;

// Starts the dictionary unit: WordDic = CreateDic(). Call once the platform
// has started (for a window, after the application object exists) and before
// any window is made.
void StartDictionaryUnit();

}  // namespace quorvel
