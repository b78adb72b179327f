// What the dictionary file tests share: a scripted backend, a temporary
// folder, a dictionary whose program folder it is, and readers of what the
// dictionary holds.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "tests/support/test_backend.h"

namespace quorvel::testing {

class DictionaryFileTest : public ::testing::Test {
 protected:
  DictionaryFileTest() : dic(temp.Dir()) { DicForm.reset(); }
  ~DictionaryFileTest() override { DicForm.reset(); }

  // Every word of the dictionary, in its order.
  std::vector<std::string> AllWords() {
    std::vector<std::string> words;
    dic.BeginRangeAnyLength('a', 1, 'z');
    std::string word;
    while (dic.NextWord(word)) words.push_back(word);
    return words;
  }

  std::vector<std::string> EntryList() const {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < dic.Entries.size(); ++i) entries.emplace_back(dic.Entries[i]);
    return entries;
  }

  // Loads `bytes` written to a file of that `name`.
  void LoadBytes(const std::string& bytes, const std::string& name = "input") {
    dic.LoadDictionary(temp.Write(name, bytes));
  }

  TTestBackend backend;
  TTempDir temp;
  TDic dic;
};

using Words = std::vector<std::string>;

}  // namespace quorvel::testing
