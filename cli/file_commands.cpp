/*
 * Defines the two commands that work on dictionary files, pack and check, as a table of
 * descriptions with the function that adds each to the CLI11 app. Those functions take help texts
 * from the table's fields by position and return a closure that does the work after parsing. Pack
 * runs its refusals and its question before it reads anything large, then loads, marks classes if
 * asked and saves. Check reads the file's bytes, has them examined and prints the verdict, which
 * also decides the exit code.
 */
#include "cli/file_commands.h"

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "cli/help_text.h"
#include "dictionary/UDict.h"
#include "engine/dictionary_check.h"
#include "engine/file_format.h"
#include "engine/store_files.h"
#include "engine/word_classes.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel::cli {
namespace {

// Whether `input` and `output` name one file, links and other names of
// the same file included.
bool SameFile(const std::string& input, const std::string& output) {
  // Device and inode together identify a file, and stat follows links, so two different paths to
  // one file still match. When OUTPUT does not exist yet its stat fails and the answer is false,
  // which lets a new file be written.
  struct stat in, out;
  return ::stat(input.c_str(), &in) == 0 && ::stat(output.c_str(), &out) == 0 &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

int Pack(const std::string& input, const std::string& output, bool force,
         const std::optional<std::string>& ranks, TTerminalBackend& backend) {
  // Tested on the name alone, before any file is touched, because the ending of OUTPUT decides the
  // format and a plain list has no marks to hold a class.
  if (ranks && IsPlainWordListName(output)) {
    return UsageError("pack: --ranks writes classes into a packed OUTPUT; a .txt list carries none",
                      "pack");
  }
  // Saving over the input would replace the words it was read from with
  // what is left of them.
  if (SameFile(input, output)) {
    Say("INPUT and OUTPUT are the same file");
    return kExitFailure;
  }
  // Asked before the input is read, which for a large one takes a while;
  // the save then writes without asking again.
  if (!force && FileExists(output) &&
      ConfirmDlg("Overwrite " + output + "?", false) != TMsgAnswer::Yes) {
    // A user who could answer has declined and is told the result; without a terminal nobody was
    // asked, so the message names the flag that would allow it.
    Say(backend.Interactive() ? output + " was not overwritten"
                              : output + " exists; pass --force to overwrite it");
    return kExitFailure;
  }
  backend.SetAnswerYesToAll(true);
  // Read first, so that a bad source stops before INPUT is read.
  std::optional<TWordClasses> classes;
  if (ranks) classes = TWordClasses::Read(*ranks);
  const std::unique_ptr<TDic> dic = LoadDictionaryFor(input);
  // The entries are replaced as a whole by a copy of the store with classes in its marks. This
  // must come after the load, which supplies the words, and before the save, which writes them.
  if (classes) {
    WithMemoryReported("marking the classes of " + *ranks, [&] {
      dic->Entries = WithClasses(dic->Store(), *classes);
      return true;
    });
  }
  const bool written =
      WithMemoryReported("packing " + input, [&] { return dic->SaveDictionary(output); });
  return written ? kExitOk : kExitFailure;
}

TCommand AddPackCommand(CLI::App& app, const TSearchSpec& text) {
  struct TOptions {
    std::string input;
    std::string output;
    bool force = false;
    std::optional<std::string> ranks;
  };
  // Shared, because CLI11 keeps references to these members until the parse and the returned
  // closure reads them after it, both later than the end of this function.
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(std::string(text.name), CommandHelp(text));
  // The indexes into `fields` follow the order of kPackFields: 0 force, 1 input, 2 output, 3
  // ranks. Reordering that table without changing them would put help texts on the wrong options.
  // Disabling the override refuses forms such as --force=false.
  command->add_flag("-f,--force", options->force, std::string(text.fields[0].help))
      ->disable_flag_override();
  command->add_option("--ranks", options->ranks, std::string(text.fields[3].help))
      ->type_name(std::string(text.fields[3].label));
  // CLI11 fills positionals in the order they are added, so INPUT must come before OUTPUT. Their
  // type name is empty, and the completions recognise them as files by these very names.
  command->add_option("INPUT", options->input, std::string(text.fields[1].help))
      ->required()
      ->type_name("");
  command->add_option("OUTPUT", options->output, std::string(text.fields[2].help))
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend& backend) {
            return Pack(options->input, options->output, options->force, options->ranks, backend);
          }};
}

// The lines check prints for `check` of the file `path`, and its exit code.
int PrintCheck(const std::string& path, const TDictionaryCheck& check) {
  const std::string words = std::to_string(check.words) + (check.words == 1 ? " word" : " words");
  // Faults are counted for the packed format alone, so the other formats leave inside the switch:
  // UTF-16 and UTF-32 by an exception, plain text with success, even when a warning about its
  // letters goes to stderr.
  switch (check.format) {
    case TFileFormat::Utf16:
    case TFileFormat::Utf32:
      throw EFormatError(RefusalText(check.format, path));
    case TFileFormat::Plain:
      WriteLines({path + ": plain text of " + words});
      if (check.letters == TPlainTextLetters::NotUtf8) Say(NotUtf8Warning(path));
      return kExitOk;
    case TFileFormat::Packed:
      break;
  }
  // The full count decides, not the list, which is capped.
  if (check.faultCount == 0) {
    WriteLines({path + ": a sound packed dictionary of " + words});
    return kExitOk;
  }
  std::vector<std::string> lines;
  for (const TDictionaryFault& fault : check.faults) {
    lines.push_back(path + ":" + std::to_string(fault.line) + ": " + fault.text);
  }
  // With 25 faults and 20 listed, the closing line says "5 more faults, 25 in all".
  if (check.faultCount > check.faults.size()) {
    lines.push_back(path + ": " + std::to_string(check.faultCount - check.faults.size()) +
                    " more faults, " + std::to_string(check.faultCount) + " in all");
  }
  WriteLines(lines);
  return kExitFailure;
}

TCommand AddCheckCommand(CLI::App& app, const TSearchSpec& text) {
  auto file = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(std::string(text.name), CommandHelp(text));
  command->add_option("FILE", *file, std::string(text.fields[0].help))->required()->type_name("");
  return {command, [file](TTerminalBackend&) {
            // The path is resolved first, so "-" is checked and read as standard input, and
            // messages show /dev/stdin as the name.
            const std::string path = DictionaryPath(*file);
            RequireDictionaryFile(path);
            // The help and manual texts of check promise "at most 20"; change them together with
            // this number.
            constexpr std::size_t kListed = 20;
            // The bytes live inside the lambda and are freed when it returns, so a large file is
            // not held while the result is printed. Running out of memory while reading or while
            // checking gives the same message.
            const TDictionaryCheck check = WithMemoryReported("reading " + path, [&] {
              const TFileBytes bytes = FileSystem().ReadWholeFileBytes(path);
              return CheckDictionary(std::string_view(bytes.data(), bytes.size()), kListed);
            });
            return PrintCheck(path, check);
          }};
}

using enum TFieldKind;

// AddPackCommand reads these by index, so the order here is part of the code. A new field is best
// added at the end.
constexpr TFieldSpec kPackFields[] = {
    {.id = "force",
     .title = "Overwrite",
     .shortName = "f",
     .kind = Flag,
     .help = "Overwrite OUTPUT without asking"},
    {.id = "input",
     .label = "INPUT",
     .title = "Input",
     .kind = File,
     .argument = true,
     .required = true,
     .help = "Dictionary file to read"},
    {.id = "output",
     .label = "OUTPUT",
     .title = "Output",
     .kind = File,
     .argument = true,
     .required = true,
     .help = "File to write"},
    {.id = "ranks",
     .label = "SOURCE",
     .title = "Classes from",
     .kind = File,
     .help = "Write each word's class from SOURCE (a SCOWL folder or a\n"
             "file of words and their counts) into its entry's marks",
     .manual = "Write each word's class from _SOURCE_ (see *WORD CLASSES*) into the\n"
               "marks of its entry (a packed _OUTPUT_ only). Without it a plain text's\n"
               "words are packed with every mark 0, and a packed _INPUT_'s lines are\n"
               "written as they are."},
};

constexpr TFieldSpec kCheckFields[] = {
    {.id = "file",
     .label = "FILE",
     .title = "File",
     .kind = File,
     .argument = true,
     .required = true,
     .help = "Dictionary file to check; - reads standard input"},
};

// The order of members in a row is fixed: the description, a string, then the function that
// receives that same description as `text` and registers the command.
constexpr TFileCommand kFileCommands[] = {
    {{.name = "pack",
      .title = "Convert a dictionary",
      .summary = "Load INPUT (packed or plain text) and save it as OUTPUT: the plain word list\n"
                 "when OUTPUT ends in .txt (any case), the packed format otherwise",
      .manual = "Load _INPUT_ (packed or plain text) and save it as _OUTPUT_: the plain\n"
                "word list, one word a line, when _OUTPUT_ ends in *.txt* (any case), the\n"
                "packed form otherwise. An existing _OUTPUT_ is asked about on the\n"
                "terminal (\"Overwrite _OUTPUT_? [y/N]\"); without a terminal it is left\n"
                "alone. The question comes before _INPUT_ is read. The file is written\n"
                "beside _OUTPUT_ first and renamed over it only when complete, so a failed\n"
                "save leaves the old file as it was. _INPUT_ and _OUTPUT_ that are the same\n"
                "file (also through a link) are refused, even with *--force*.",
      .fields = kPackFields},
     "variants",
     AddPackCommand},
    {{.name = "check",
      .title = "Check a packed dictionary",
      .summary = "Check that FILE is a sound packed dictionary: print each line that breaks\n"
                 "what the searches assume (no flag byte, a shared count beyond the word\n"
                 "before, a word out of order or repeated, an initial out of the a-to-z\n"
                 "grouping, a first entry that shares letters), at most 20 and then how many\n"
                 "more, and exit 1. A plain text is reported as such, with its word count",
      .manual = "Read _FILE_ as a packed dictionary and print, as \"_FILE_:_LINE_: _fault_\",\n"
                "each line that breaks what the searches assume: a line without its flag\n"
                "byte, a first entry that shares letters, a shared count beyond the\n"
                "previous word's length, a word that does not come after the one before\n"
                "or repeats it, an initial out of the a-to-z grouping, a NUL byte that\n"
                "ends the text early. At most 20 are listed, then how many more there\n"
                "are, and the exit status is 1. A sound file is reported with its word\n"
                "count; a plain text file as plain text, with the number of words it\n"
                "loads as.",
      .fields = kCheckFields},
     "",
     AddCheckCommand},
};

}  // namespace

// The span points at a constexpr array with static storage, so it stays valid for the whole run
// and callers may keep it.
std::span<const TFileCommand> FileCommands() { return kFileCommands; }

}  // namespace quorvel::cli
