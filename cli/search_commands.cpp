#include "cli/search_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/fault_text.h"
#include "cli/help_text.h"
#include "engine/letters.h"
#include "engine/word_store.h"

namespace quorvel::cli {
namespace {

// What a search's command line gives: the dictionary and the query.
struct TSearchLine {
  explicit TSearchLine(const TSearchSpec& search) : query(search) {}
  std::optional<std::string> dictionary;
  TQuery query;
};

void AddOption(CLI::App& command, const TFieldSpec& field, TFieldValue& value) {
  const std::string name = "--" + std::string(field.id);
  const std::string help(field.help);
  const std::string label(field.label);
  switch (field.kind) {
    case TFieldKind::Flag:
      command.add_flag(name, value.flag, help);
      return;
    case TFieldKind::Number:
      command
          .add_option_function<unsigned>(
              name,
              [&value](const unsigned& number) {
                value.number = number;
                value.given = true;
              },
              help)
          ->check(NumberFrom(field.lowest, field.highest))
          ->type_name(label);
      return;
    default:
      break;
  }
  if (field.repeat == TFieldRepeat::Collect) {
    command.add_option(name, value.texts, help)->allow_extra_args(false)->type_name(label);
    return;
  }
  CLI::Option* option = command.add_option_function<std::string>(
      name,
      [&value](const std::string& text) {
        value.texts = {text};
        value.given = true;
      },
      help);
  if (field.kind == TFieldKind::Letter) option->check(OneLetter());
  option->type_name(label);
}

void AddArgument(CLI::App& command, const TFieldSpec& field, TFieldValue& value) {
  const std::string label(field.label);
  CLI::Option* option =
      field.repeat == TFieldRepeat::Once
          ? command.add_option_function<std::string>(
                label, [&value](const std::string& text) { value.texts = {text}; },
                std::string(field.help))
          : command.add_option(label, value.texts, std::string(field.help));
  if (field.required) option->required();
  option->type_name("");
}

// The base words of standard input, one a line; a line ends in LF or CR LF.
// The blanks (spaces and tabs) around a word are dropped, as a word typed or
// pasted into a file often has some, and blank lines are skipped.
std::vector<std::string> ListOf(const std::string& text) {
  constexpr const char* kBlanks = " \t";
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line(text.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first != std::string_view::npos) {
      words.emplace_back(line.substr(first, line.find_last_not_of(kBlanks) + 1 - first));
    }
    at = end + 1;
  }
  return words;
}

// Replaces each "-" among the subjects of a field that takes a list by the
// lines of standard input; true when there was one.
bool ReadListedSubjects(TSearchLine& line) {
  const TFieldSpec* argument = line.query.Search().Argument();
  if (argument == nullptr || !argument->fromList) return false;
  std::vector<std::string>& subjects = line.query[argument->id].texts;
  if (std::ranges::count(subjects, "-") == 0) return false;
  const std::string name(line.query.Search().name);
  if (line.dictionary == "-") {
    throw TUsageError(name + ": standard input cannot give both the dictionary (-d -) " +
                          "and the base words (-)",
                      name);
  }
  std::vector<std::string> listed;
  for (const std::string& subject : subjects) {
    if (subject != "-") {
      listed.push_back(subject);
      continue;
    }
    const std::vector<std::string> read =
        ListOf(WithMemoryReported("reading standard input", [] { return ReadIn(); }));
    listed.insert(listed.end(), read.begin(), read.end());
  }
  subjects = std::move(listed);
  return true;
}

// The answers of a search, as lines: alone for one subject, after the
// subject in capitals and a tab for several.
class TLinesSink final : public TAnswerSink {
 public:
  TLinesSink(const std::vector<std::string>& subjects, bool tabbed)
      : subjects_(subjects), tabbed_(tabbed) {}
  bool Answer(std::size_t subject, std::string_view answer) override {
    lines.push_back(tabbed_ ? Capitalise(subjects_[subject]) + '\t' + std::string(answer)
                            : std::string(answer));
    return true;
  }
  std::vector<std::string> lines;

 private:
  const std::vector<std::string>& subjects_;
  bool tabbed_;
};

// The answers of a search that may give millions, as they come.
class TStreamSink final : public TAnswerSink {
 public:
  bool Answer(std::size_t, std::string_view answer) override {
    ++answers;
    return out.Write(answer);
  }
  TLineWriter out;
  std::size_t answers = 0;
};

// A dictionary without words answers nothing, which is said rather than
// left to look like a search without answers. Asked only then: a packed
// file's store counts its words only when asked.
void SayWhenEmpty(const TWordStore& store, std::size_t answers, const std::string& path) {
  if (answers == 0 && store.empty()) Say("the dictionary " + path + " holds no words");
}

int RunSearch(TSearchLine& line) {
  const TQuery& query = line.query;
  const TSearchSpec& search = query.Search();
  const bool listed = ReadListedSubjects(line);
  if (const std::optional<TQueryFault> fault = CheckQuery(query)) {
    return UsageError(FaultText(*fault, query), search.name);
  }
  std::string path;
  const TWordStore store = LoadWordStoreFor(line.dictionary, &path);
  std::optional<TQueryFault> fault;
  if (search.streams) {
    TStreamSink sink;
    fault = search.run(store, query, sink);
    sink.out.Finish();
    SayWhenEmpty(store, sink.answers, path);
  } else {
    const bool tabbed = listed || query.Subjects().size() > 1;
    TLinesSink sink(query.Subjects(), tabbed);
    fault = search.run(store, query, sink);
    if (!fault) WriteLines(sink.lines);
    SayWhenEmpty(store, sink.lines.size(), path);
  }
  if (fault) {
    Say(FaultText(*fault, query));
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

TCommand AddSearchCommand(CLI::App& app, const TSearchSpec& search) {
  auto line = std::make_shared<TSearchLine>(search);
  CLI::App* command = app.add_subcommand(std::string(search.name), CommandHelp(search));
  AddDictionaryOption(*command, line->dictionary);
  for (const TFieldSpec& field : search.fields) {
    if (!field.argument) AddOption(*command, field, line->query[field.id]);
  }
  for (const TFieldSpec& field : search.fields) {
    if (field.argument) AddArgument(*command, field, line->query[field.id]);
  }
  return {command, [line](TTerminalBackend&) {
            // Given values of options are marked as they are parsed; a
            // repeated option's and the arguments' by having any.
            for (const TFieldSpec& field : line->query.Search().fields) {
              TFieldValue& value = line->query[field.id];
              if (field.argument || field.repeat == TFieldRepeat::Collect) {
                value.given = !value.texts.empty();
              }
            }
            return RunSearch(*line);
          }};
}

}  // namespace quorvel::cli
