/*
 * Builds the form on first demand and keeps it, so the dialog's last chosen name survives between
 * loads.
 */
#include "dictionary/dic_form.h"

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

}  // namespace quorvel
