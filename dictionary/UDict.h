// The dictionary unit: packed entries, the in-memory dictionary TDic with its
// letter index and ranges, dictionary files, the configuration file and the
// program's shared dictionary WordDic.
#pragma once

#include "dictionary/configuration.h"
#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "dictionary/dictionary_files.h"
#include "engine/entry_list.h"
#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/word_store.h"
