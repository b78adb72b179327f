#include "cli/search_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/fault_text.h"
#include "cli/help_text.h"
#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/query_classes.h"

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

// The values of a list, one a line; a line ends in LF or CR LF. The blanks
// (spaces and tabs) around a value are dropped, as a word typed or pasted
// into a file often has some, and blank lines are skipped.
std::vector<std::string> ListOf(std::string_view text) {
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

// Whether the subjects of `line` hold "-", the lines of standard input, for
// an argument that takes a list.
bool HasListedSubjects(const TSearchLine& line) {
  const TFieldSpec* argument = line.query.Search().Argument();
  if (argument == nullptr || !argument->fromList) return false;
  if (std::ranges::count(line.query.Subjects(), "-") == 0) return false;
  if (line.dictionary == "-") {
    const std::string name(line.query.Search().name);
    throw TUsageError(name + ": standard input cannot give both the dictionary (-d -) " +
                          "and the base words (-)",
                      name);
  }
  return true;
}

// The answers of a search, as lines: alone for one subject, after the
// subject in capitals and a tab for several.
class TLinesSink final : public TAnswerSink {
 public:
  TLinesSink(const std::vector<std::string>& subjects, bool tabbed) {
    if (!tabbed) return;
    for (const std::string& subject : subjects) prefixes_.push_back(Capitalise(subject) + '\t');
  }
  bool Answer(std::size_t subject, std::string_view answer) override {
    if (prefixes_.empty()) {
      lines.emplace_back(answer);
    } else {
      lines.emplace_back(prefixes_[subject]).append(answer);
    }
    return true;
  }
  std::vector<std::string> lines;

 private:
  std::vector<std::string> prefixes_;  // per subject, when tabbed
};

// The answers of a search that may give millions, as they come: what the
// buffer holds goes out whenever the search has to look further. While a
// count runs on a terminal, how far it has got shows on one line of stderr
// at most once a second, cleared before the counts are printed; nothing
// into a pipe.
class TStreamSink final : public TAnswerSink {
 public:
  TStreamSink() : terminal_(::isatty(STDERR_FILENO) == 1), shownAt_(Clock::now()) {}
  ~TStreamSink() override { ClearShown(); }
  TStreamSink(const TStreamSink&) = delete;
  TStreamSink& operator=(const TStreamSink&) = delete;

  bool Answer(std::size_t, std::string_view answer) override {
    ClearShown();
    ++answers;
    return out.Write(answer);
  }
  bool Waiting(const TSearchProgress& progress) override {
    if (progress.counted.empty()) return out.Finish();
    if (terminal_ && Clock::now() - shownAt_ >= std::chrono::seconds(1)) {
      shownAt_ = Clock::now();
      shown_ = true;
      std::fprintf(stderr, "\r\033[Kcounted %s so far; %zu of %zu first words done",
                   Grouped(progress.counted).c_str(), progress.done, progress.of);
      std::fflush(stderr);
    }
    return true;
  }
  TLineWriter out;
  std::size_t answers = 0;

 private:
  using Clock = std::chrono::steady_clock;
  // "1234567" as "1,234,567".
  static std::string Grouped(const std::string& digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
      grouped += digits[i];
    }
    return grouped;
  }
  void ClearShown() {
    if (shown_) std::fputs("\r\033[K", stderr);
    shown_ = false;
  }

  const bool terminal_;
  Clock::time_point shownAt_;
  bool shown_ = false;
};

// A dictionary without words answers nothing, which is said rather than
// left to look like a search without answers. Asked only then: a packed
// file's store counts its words only when asked.
void SayWhenEmpty(const TWordStore& store, std::size_t answers, const std::string& path) {
  if (answers == 0 && store.empty()) Say("the dictionary " + path + " holds no words");
}

// How many bytes of subjects one batch holds (standard input is answered a
// piece of whole lines at a time, up to 64 kB more). Each batch costs one
// pass over the dictionary, and its index and answers take some tens of
// times its size: this bounds the memory of a run however many words it is
// given. A quarter of this took a third longer on a million words (more
// passes), four times this three times the memory.
constexpr std::size_t kBatchBytes = 1 << 18;

// Runs the search of `line` on subjects among which "-" stands for the lines
// of standard input, a batch at a time, each line tabbed after its subject:
// the first lines come out while the rest is still being read. A faulty
// subject of standard input ends the run with a usage error once the
// subjects before it have been answered. Returns the exit code and the
// number of lines written.
std::pair<int, std::size_t> RunInBatches(TSearchLine& line, const TWordStore& store,
                                         const TAnswerSink::TRanking& ranking) {
  TQuery& query = line.query;
  const TSearchSpec& search = query.Search();
  std::vector<std::string>& subjects = query[search.Argument()->id].texts;
  const std::vector<std::string> given = subjects;
  std::vector<std::string> batch;
  std::size_t batchBytes = 0;
  std::size_t written = 0;
  std::optional<std::string> error;
  std::size_t batchesRun = 0;
  const auto answer = [&] {
    // A search's preparation costs a pass over the dictionary, which pays
    // only in the batches after the first: one batch goes without it.
    if (search.prepare != nullptr && !query.prepared && batchesRun > 0 && !batch.empty()) {
      query.prepared = search.prepare(store);
    }
    ++batchesRun;
    subjects = std::move(batch);
    batch.clear();
    batchBytes = 0;
    if (const std::optional<TQueryFault> fault = CheckQuery(query)) {
      error = FaultText(*fault, query);
      subjects.resize(std::min(subjects.size(), fault->value));
    }
    TLinesSink sink(subjects, true);
    sink.SetRanking(ranking);
    search.run(store, query, sink);
    WriteLines(sink.lines);
    written += sink.lines.size();
  };
  const auto add = [&](std::string subject) {
    batchBytes += subject.size() + 1;
    batch.push_back(std::move(subject));
    if (batchBytes >= kBatchBytes) answer();
  };
  for (const std::string& subject : given) {
    if (subject != "-") {
      add(subject);
      continue;
    }
    ReadInLines(kBatchBytes, [&](std::string_view lines) {
      for (std::string& listed : ListOf(lines)) add(std::move(listed));
      answer();
      return !error;
    });
    if (error) break;
  }
  if (!error) answer();
  return {error ? UsageError(*error, search.name) : kExitOk, written};
}

// The subjects given on the command line, without "-": checked before the
// dictionary is read.
TQuery WithoutListMark(const TQuery& query) {
  TQuery given = query;
  std::erase(given[query.Search().Argument()->id].texts, "-");
  return given;
}

int RunSearch(TSearchLine& line) {
  const TQuery& query = line.query;
  const TSearchSpec& search = query.Search();
  const bool listed = HasListedSubjects(line);
  const TQuery checked = listed ? WithoutListMark(query) : query;
  if (const std::optional<TQueryFault> fault = CheckQuery(checked)) {
    return UsageError(FaultText(*fault, checked), search.name);
  }
  std::string path;
  std::optional<TQueryFault> fault;
  const TWordStore store = StoreOfQuery(LoadWordStoreFor(line.dictionary, &path), query, fault);
  if (fault) return UsageError(FaultText(*fault, query), search.name);
  TAnswerSink::TRanking ranking;
  if (search.Field("ranked") != nullptr) ranking.ranked = query["ranked"].flag;
  if (search.Field("show-class") != nullptr) ranking.showClass = query["show-class"].flag;
  if (listed) {
    const auto [exit, written] = RunInBatches(line, store, ranking);
    SayWhenEmpty(store, written, path);
    return exit;
  }
  if (search.streams) {
    TStreamSink sink;
    sink.SetRanking(ranking);
    fault = search.run(store, query, sink);
    sink.out.Finish();
    SayWhenEmpty(store, sink.answers, path);
  } else {
    TLinesSink sink(query.Subjects(), query.Subjects().size() > 1);
    sink.SetRanking(ranking);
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
