// The hidden dictionary form: it is never shown and exists only to hold the
// open-file dialog through which the user picks a dictionary file.
#pragma once

#include <memory>
#include <string>

#include "platform/dialogs.h"

namespace quorvel {

class TDicForm {
 public:
  TDicForm();
  TDicForm(const TDicForm&) = delete;
  TDicForm& operator=(const TDicForm&) = delete;

  std::string Caption = "DicForm";
  TOpenDialog OpenDialog1;
};

// The one dictionary form, empty until the first EnsureDicForm. Tests may reset it.
extern std::unique_ptr<TDicForm> DicForm;

// Creates DicForm if it does not exist yet.
void EnsureDicForm();

}  // namespace quorvel
