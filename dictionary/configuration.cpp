// The configuration file "Dic.ini" and the program's shared dictionary.

#include "dictionary/dictionary.h"

namespace quorvel {

std::unique_ptr<TDic> WordDic;

void StartDictionaryUnit() { WordDic = CreateDic(); }

void TDic::ReadConfiguration() {}

std::string TDic::ConfiguredLargeDictionary() const { return ProgramDir + "Full.Dic"; }

void TDic::LoadLargeDictionary() { LoadDictionary(ConfiguredLargeDictionary()); }

}  // namespace quorvel
