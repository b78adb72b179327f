// The dictionary unit: packed entries, the in-memory dictionary TDic with its
// letter index and ranges, dictionary files, the configuration file and the
// program's shared dictionary WordDic.
#pragma once

#include "dictionary/configuration.h"
#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "dictionary/dictionary_files.h"
#include "dictionary/entry_list.h"
#include "dictionary/letters.h"
#include "dictionary/packed_entry.h"
#include "dictionary/word_store.h"
