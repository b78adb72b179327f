// The dictionary unit: the in-memory dictionary TDic with its letter index
// and ranges, its files with the dialog and the messages, the configuration
// file and the program's shared dictionary WordDic, over the engine's packed
// entries, word store, cursor and file reading.
#pragma once

#include "dictionary/configuration.h"
#include "dictionary/dic_form.h"
#include "dictionary/dic_variants.h"
#include "dictionary/dictionary.h"
#include "engine/entry_list.h"
#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/store_files.h"
#include "engine/word_cursor.h"
#include "engine/word_store.h"
