// Loading and saving dictionary files, and the hidden dictionary form.

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"

namespace quorvel {

std::unique_ptr<TDicForm> DicForm;

TDicForm::TDicForm() {
  OpenDialog1.Title = "Select a dictionary";
  OpenDialog1.DefaultExt = "*.dic";
  OpenDialog1.Filter = "Dictionaries (*.dic)|*.dic|Text files (*.txt)|*.txt|Any file (*.*)|*.*";
}

void EnsureDicForm() {
  if (!DicForm) DicForm = std::make_unique<TDicForm>();
}

void TDic::LoadDictionary(const std::string&) {}

void TDic::SaveDictionary(const std::string&) {}

TMsgAnswer TDic::AskToSave() { return TMsgAnswer::No; }

}  // namespace quorvel
