/*
 * Defines the commands that search the dictionary by letters: anagram, rack, phrases and match.
 * Each Add function registers a subcommand with CLI11, binds its options to a shared struct and
 * returns the subcommand together with the function that runs it. Parsing fills the struct first;
 * the run function then reads it, checks all input, and only after that loads the dictionary, so a
 * usage error costs no loading and prints no partial answer. Three of the commands search argument
 * by argument through PrintEach, while phrases joins its arguments into one query and writes its
 * lines as they are found.
 */
#include "cli/letter_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/word_store.h"
#include "search/anagram.h"
#include "search/letter_counts.h"
#include "search/phrases.h"
#include "search/rack.h"
#include "search/word_letters.h"
#include "search/word_pattern.h"

namespace quorvel::cli {
namespace {

// The error for `letters` given to `command`: a character that is no letter
// (nor '?' where `blanks` allows one), or more than kLongestWord of them;
// nothing when they are fine.
std::optional<std::string> LettersError(const std::string& command, const std::string& letters,
                                        bool blanks) {
  // The same flag chooses the accepted characters and the wording, so the message matches the
  // check.
  const std::string what = blanks ? "a letter or '?'" : "a letter";
  if (letters.empty()) return command + ": the letters must not be empty";
  // A bad character is looked for before the length is, so an overlong text that also holds one is
  // reported for the character. The caller's `command` may be more than a name: rack passes "rack:
  // --require" to say which text is at fault.
  if (const std::optional<char> bad = FirstNonLetter(letters, blanks)) {
    return command + ": '" + Shown(*bad) + "' in '" + letters + "' is not " + what;
  }
  return LongWordError(command, letters, "a word");
}

// Runs `search` on each of `arguments` and prints the answers: alone for one
// argument, after the argument in capitals and a tab for several.
template <typename TSearch>
int PrintEach(const std::optional<std::string>& dictionary,
              const std::vector<std::string>& arguments, TSearch search) {
  // The dictionary is loaded once for all arguments. The answers are gathered before any is
  // printed, so several slow searches show nothing until the last is done.
  const TWordStore store = LoadWordStoreFor(dictionary);
  std::vector<std::vector<std::string>> found;
  for (const std::string& argument : arguments) found.push_back(search(store, argument));
  // The layout depends on the number of arguments, not of answers: one argument without a match
  // still takes the bare form. Finding nothing is no error, and the exit code is kExitOk all the
  // same.
  WriteLines(found.size() == 1 ? found.front() : Tabbed(arguments, found));
  return kExitOk;
}

// The usage error for a faulty `pattern`, or nothing when it is sound.
std::optional<std::string> PatternErrorText(const std::string& pattern) {
  const std::optional<TPatternFault> fault = PatternFault(pattern);
  if (!fault) return std::nullopt;
  const std::string text(fault->text);
  const std::string in = " in pattern '" + pattern + "'";
  // The texts come without the command's name, which the caller puts in front. The two character
  // cases read text[0], so they count on a fault text that is not empty; the others quote the
  // whole faulty part.
  switch (fault->kind) {
    case TPatternFault::TKind::Character:
      return "'" + Shown(text[0]) + "'" + in +
             " is not a letter, '?', '*', '@', '#' or a set such as [abc]";
    case TPatternFault::TKind::SetCharacter:
      return "'" + Shown(text[0]) + "'" + in + " is not a letter, which a set must hold";
    case TPatternFault::TKind::OpenSet:
      return "the set '" + text + "'" + in + " is not closed with ']'";
    case TPatternFault::TKind::EmptySet:
      return "the set '" + text + "'" + in + " holds no letter";
    case TPatternFault::TKind::BackwardRange:
      return "the range '" + text + "'" + in + " runs backwards";
    case TPatternFault::TKind::LoneDash:
      return "'-'" + in + " must stand between two letters of a set";
  }
  return std::nullopt;
}

}  // namespace

// Sets up "anagram", the plainest of the four: every LETTERS is checked with blanks allowed, then
// searched on its own by FindAnagrams.
TCommand AddAnagramCommand(CLI::App& app) {
  struct TOptions {
    std::optional<std::string> dictionary;
    bool fold = false;
    std::vector<std::string> letters;
  };
  // CLI11 writes to these fields while parsing, after this function has returned, so they cannot
  // be locals. The run function's copy of the pointer keeps them alive; capturing it by reference
  // would leave it dangling. The other commands do the same.
  auto options = std::make_shared<TOptions>();
  CLI::App* command =
      app.add_subcommand("anagram",
                         "Print the words that use exactly LETTERS, each as often as given, in\n"
                         "  capitals and dictionary order; '?' is a blank that stands for any one\n"
                         "  letter. With several, each line is the letters in capitals, a tab and\n"
                         "  one word:\n"
                         "    $ quorvel-cli anagram listen    $ quorvel-cli anagram 'qu?ck'\n"
                         "    ENLIST                          QUACK\n"
                         "    INLETS                          QUICK\n"
                         "    LISTEN\n"
                         "    SILENT\n"
                         "    TINSEL");
  AddDictionaryOption(*command, options->dictionary);
  AddFoldOption(*command, options->fold);
  command->add_option("LETTERS", options->letters, "Letters, and ? for a blank")
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend&) {
            // All arguments are checked before the first search, so a fault in the third is
            // reported without printing answers for the first two.
            for (const std::string& letters : options->letters) {
              if (auto error = LettersError("anagram", letters, true)) return UsageError(*error);
            }
            return PrintEach(options->dictionary, options->letters,
                             [options](const TWordStore& store, const std::string& letters) {
                               return FindAnagrams(store, letters, options->fold);
                             });
          }};
}

// Sets up "rack", which has two modes. Without --reuse, LETTERS may hold blanks and --require is
// refused; with it, blanks are refused and --require may name letters that each word must hold.
TCommand AddRackCommand(CLI::App& app) {
  struct TOptions {
    std::optional<std::string> dictionary;
    std::optional<unsigned> shortest;
    bool reuse = false;
    bool fold = false;
    std::optional<std::string> required;
    std::vector<std::string> letters;
  };
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(
      "rack",
      "Print the words that can be made from some of LETTERS, each used at most\n"
      "  as often as given and '?' as a blank, as a Scrabble rack makes them:\n"
      "  longest first, words of one length in dictionary order. With --reuse,\n"
      "  the words made of these letters alone, each used any number of times,\n"
      "  that hold every letter of --require: the Spelling Bee. With several\n"
      "  LETTERS, each line is the letters in capitals, a tab and one word:\n"
      "    $ quorvel-cli rack --min 6 'zebra?'\n"
      "    BEZOAR   BRAIZE   BRAZEN   BRAZES   ZEBRAS   ZERIBA\n"
      "    BLAZER   BRAZED   BRAZER   ZAREBA   ZEREBA            (one a line)\n"
      "    $ quorvel-cli rack --reuse --require c --min 12 acilnot\n"
      "    COLLOCATIONAL   INCANTATIONAL   ANTICOLONIAL   CONCILIATION\n"
      "    CONNOTATIONAL   INCLINATIONAL   CANTILLATION   NONCANONICAL");
  AddDictionaryOption(*command, options->dictionary);
  AddLengthOption(*command, "--min", options->shortest, "Shortest word to list (default 2)");
  command->add_flag("--reuse", options->reuse, "Each letter any number of times, no blanks");
  AddFoldOption(*command, options->fold);
  // The callback stores into an optional, so that leaving --require out differs from giving it an
  // empty text: the first skips the checks below, the second is an error.
  command
      ->add_option_function<std::string>(
          "--require", [options](const std::string& value) { options->required = value; },
          "With --reuse: letters every word holds")
      ->type_name("LETTERS");
  command->add_option("LETTERS", options->letters, "Letters, and ? for a blank")
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend&) {
            // This does not depend on LETTERS, so it is settled before the loop.
            if (options->required && !options->reuse) {
              return UsageError("rack: --require needs --reuse");
            }
            for (const std::string& letters : options->letters) {
              // Blanks are allowed exactly when --reuse is off. With it on, 'acil?' fails as
              // holding a character that is not a letter, and the added hint says why a '?' that
              // rack otherwise takes is refused.
              if (auto error = LettersError("rack", letters, !options->reuse)) {
                return UsageError(*error + (options->reuse && letters.find('?') != letters.npos
                                                ? " (--reuse takes no blanks)"
                                                : ""));
              }
              // The checks from here on sit inside the loop because the required letters must be
              // found in every LETTERS given, not just in one of them.
              if (!options->required) continue;
              const std::string& required = *options->required;
              if (auto error = LettersError("rack: --require", required, false)) {
                return UsageError(*error);
              }
              // A required letter that the words may not hold leaves nothing to find.
              const TKeyRack given(letters, options->fold);
              // Normalised first, so that the letters are cut from the same form that the error
              // message shows.
              const std::string needed = NormalisedWord(required);
              // Steps by whole letters, not bytes, as LetterLength may give more than one. The
              // loop ends only if each length is at least 1.
              for (std::size_t at = 0; at < needed.size();) {
                const std::string letter = needed.substr(at, LetterLength(needed, at));
                at += letter.size();
                // The binary search needs given.keys in ascending order. Both sides must use the
                // same `fold`, or a letter that the search would accept could be refused here.
                if (!std::binary_search(given.keys.begin(), given.keys.end(),
                                        LetterKey(letter, options->fold))) {
                  return UsageError("rack: --require: '" + letter + "' is not one of " + letters);
                }
              }
            }
            TRackQuery query;
            // The default of 2 is repeated in the help text of --min; change both together.
            query.shortest = options->shortest.value_or(2);
            query.reuse = options->reuse;
            query.required = options->required.value_or("");
            query.fold = options->fold;
            // The lambda owns a copy of the query and is mutable, as it puts each argument into
            // query.letters before searching; the other fields stay the same for all arguments.
            return PrintEach(options->dictionary, options->letters,
                             [query](const TWordStore& store, const std::string& letters) mutable {
                               query.letters = letters;
                               return FindRackWords(store, query);
                             });
          }};
}

// Sets up "phrases". Unlike the other commands it treats all its arguments as one text, and it
// either lists the lines or, with --count, prints only their numbers.
TCommand AddPhrasesCommand(CLI::App& app) {
  struct TOptions {
    std::optional<std::string> dictionary;
    std::optional<unsigned> words;
    std::optional<unsigned> shortest;
    std::vector<std::string> with;
    bool distinct = false;
    bool count = false;
    std::vector<std::string> phrase;
  };
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(
      "phrases",
      "Print every multiset of dictionary words whose letters together are\n"
      "  exactly the letters of PHRASE (all its arguments; other characters are\n"
      "  ignored), once each: its words in capitals and dictionary order, the\n"
      "  lines in dictionary order. A word may come more than once. PHRASE has\n"
      "  at most 64 letters:\n"
      "    $ quorvel-cli phrases --words 2 --min-length 4 'eleven plus two'\n"
      "    EVET UPSWOLLEN                  POLLUTE SWEVEN\n"
      "    LOUPEN TWELVES                  UPSWELL VOTEEN\n"
      "    NOUVELLE SWEPT                  UPWELL VENTOSE\n"
      "    PELLETS UNWOVE                  UPWELLS VOTEEN   (one a line)\n"
      "    $ quorvel-cli phrases --count 'eleven plus two' | tail -n 2\n"
      "    13 words: 1\n"
      "    total: 1726207");
  AddDictionaryOption(*command, options->dictionary);
  command->add_option("--words", options->words, "Most words in a line, --with words included")
      ->check(NumberFrom(1, kLongestPhrase))
      ->type_name("N");
  AddLengthOption(*command, "--min-length", options->shortest,
                  "Shortest dictionary word to use (default 1)");
  // A vector option in CLI11 takes all the values that follow it. Without allow_extra_args(false),
  // "--with plus eleven two" would swallow the phrase too; with it, each --with takes one word and
  // can be repeated.
  command
      ->add_option("--with", options->with,
                   "A word every line holds, made of PHRASE's letters;\n"
                   "need not be in the dictionary (may be given again)")
      ->allow_extra_args(false)
      ->type_name("WORD");
  command->add_flag("--distinct", options->distinct, "Each word at most once in a line");
  command->add_flag("--count", options->count,
                    "Print only how many lines there are, by number of words");
  command->add_option("PHRASE", options->phrase, "The letters to use up")
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend&) {
            TPhraseQuery query;
            // The parts are joined with spaces, so unquoted arguments give the same phrase as a
            // quoted one: eleven, plus, two become "eleven plus two".
            for (const std::string& part : options->phrase) {
              query.phrase += (query.phrase.empty() ? "" : " ") + part;
            }
            // Without --words the query keeps its own default for maxWords.
            if (options->words) query.maxWords = *options->words;
            query.shortest = options->shortest.value_or(1);
            query.with = options->with;
            query.distinct = options->distinct;
            if (const std::optional<std::string> error = PhraseQueryError(query)) {
              return UsageError("phrases: " + *error);
            }
            const TWordStore store = LoadWordStoreFor(options->dictionary);
            if (options->count) {
              const std::vector<TPhraseCount> counts = CountPhrases(store, query);
              std::vector<std::string> lines;
              TPhraseCount total = 0;
              // The index is the number of words in a line, so counting starts at 1. Numbers with
              // no lines are left out, but the total is printed even when it is 0.
              for (std::size_t k = 1; k < counts.size(); ++k) {
                if (counts[k] == 0) continue;
                lines.push_back(std::to_string(k) + (k == 1 ? " word: " : " words: ") +
                                CountText(counts[k]));
                // The sum stops at the type's largest value instead of wrapping. With M as that
                // value, M - 2 plus 5 wraps to 2, which is less than the old total, so the total
                // becomes M. It then stays there, since adding any count but 0 wraps again.
                total = total + counts[k] < total ? ~TPhraseCount{0} : total + counts[k];
              }
              lines.push_back("total: " + CountText(total));
              WriteLines(lines);
              return kExitOk;
            }
            TLineWriter out;
            // Lines go out as they are found instead of being collected, since there can be more
            // than a million. What Write returns is handed back to ForEachPhrase, and Finish must
            // come after the last line.
            ForEachPhrase(store, query, [&out](std::string_view line) { return out.Write(line); });
            out.Finish();
            return kExitOk;
          }};
}

// Sets up "match". The letters of --with and --without apply to every pattern of the call, so they
// are checked once, before the patterns.
TCommand AddMatchCommand(CLI::App& app) {
  struct TOptions {
    std::optional<std::string> dictionary;
    std::string with;
    std::string without;
    bool fold = false;
    std::vector<std::string> patterns;
  };
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(
      "match",
      "Print the words that match PATTERN, in capitals and dictionary order: '?'\n"
      "  stands for any one letter, '*' for any run of letters (also none), '@'\n"
      "  for a vowel (a, e, i, o, u), '#' for a consonant, [abc] for one of the\n"
      "  letters listed, [^abc] for any other letter, with ranges such as [a-e]\n"
      "  in both; letters match either case. With several patterns, each line\n"
      "  is the pattern in capitals, a tab and one word. Quote patterns from the\n"
      "  shell:\n"
      "    $ quorvel-cli match 'l?ck'      $ quorvel-cli match 'q*z' 'z?z?'\n"
      "    LACK                            Q*Z<tab>QUARTZ\n"
      "    LICK                            Q*Z<tab>QUIZ\n"
      "    LOCK                            Z?Z?<tab>ZEZE\n"
      "    LUCK                            Z?Z?<tab>ZIZZ\n"
      "    $ quorvel-cli match '?[^r]a?\?' --with r --without stoeilnyd\n"
      "    AFARA   CHARA   CHARK   CHARM   CHARR   QUARK   WHARF   WHAUR\n"
      "                                                      (one a line)");
  AddDictionaryOption(*command, options->dictionary);
  command->add_option("--with", options->with, "Letters every word holds")->type_name("LETTERS");
  command->add_option("--without", options->without, "Letters no word holds")->type_name("LETTERS");
  AddFoldOption(*command, options->fold);
  command->add_option("PATTERN", options->patterns, "Patterns of letters, ?, *, @, # and [sets]")
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend&) {
            // The pairs hold pointers, so the option texts are not copied, and the name tells the
            // user which option is at fault.
            for (const auto& [name, letters] :
                 {std::pair{"--with", &options->with}, std::pair{"--without", &options->without}}) {
              if (const std::optional<char> bad = FirstNonLetter(*letters, false)) {
                return UsageError(std::string("match: ") + name + ": '" + Shown(*bad) + "' in '" +
                                  *letters + "' is not a letter");
              }
            }
            for (const std::string& pattern : options->patterns) {
              if (pattern.empty()) return UsageError("match: a pattern must not be empty");
              // Syntax is checked before length. PatternErrorText leaves out the command's name,
              // so it is added here, whereas LongWordError is given the name itself.
              if (auto error = PatternErrorText(pattern)) return UsageError("match: " + *error);
              if (auto error = LongWordError("match", pattern, "a pattern")) {
                return UsageError(*error);
              }
            }
            // Capturing by reference is sound here because PrintEach calls the lambda only before
            // it returns.
            return PrintEach(options->dictionary, options->patterns,
                             [&](const TWordStore& store, const std::string& pattern) {
                               return FindPatternMatches(store, {pattern, options->with,
                                                                 options->without, options->fold});
                             });
          }};
}

}  // namespace quorvel::cli
