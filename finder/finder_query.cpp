/*
 * Turns what the user typed in one of the finder's modes into a query for the matching search,
 * checks it and runs it. Prepare is the common step: it reads the text by mode, fills the search's
 * fields and notes where in the text they came from. CheckQuery uses those places to mark a fault,
 * while RunQuery picks the word store, whole or cut to common words, and passes the answers
 * through TToLines to the caller's sink. RunQuery expects text that is not blank and that
 * CheckQuery has accepted. The last functions word the counts and build queries from an answer.
 */
#include "finder/finder_query.h"

#include <algorithm>
#include <cctype>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "finder/finder_store.h"
#include "search/letter_counts.h"
#include "search/query_classes.h"

namespace quorvel::finder {
namespace {

using TKind = TQueryFault::TKind;

// ModeInfo indexes this table by the mode's value, so the rows must follow the order of
// TFinderMode. The third column must name a search that FindSearch knows, since SearchOf
// dereferences the result. Each noun is a plural in s, because CountLine cuts the last letter for
// a single answer.
constexpr std::array<TModeInfo, kModeCount> kModes{{
    {TFinderMode::Variants, "variants", "variants", "A word, such as lick", "words"},
    {TFinderMode::Pattern, "pattern", "match", "Letters with ? * @ # [abc] [^abc], such as l?ck",
     "words"},
    {TFinderMode::Anagram, "anagram", "anagram", "Letters, ? for a blank, such as listen", "words"},
    {TFinderMode::Rack, "rack", "rack", "A rack of letters, ? for a blank, such as zebra?",
     "words"},
    {TFinderMode::SpellingBee, "bee", "rack", "The letters, centre letter first, such as cailnot",
     "words"},
    {TFinderMode::Phrases, "phrases", "phrases", "A phrase, such as eleven plus two", "phrases"},
    {TFinderMode::Ladder, "ladder", "ladder", "FROM and TO, such as cold warm", "words"},
    {TFinderMode::Words, "words", "words",
     "First and last letter, and lengths, such as q 7 or a-c 3-5", "words"},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower has undefined behaviour for a negative char, hence the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// `c` as a fault shows it: itself when printable, else \xHH.
std::string Shown(std::string_view piece) {
  std::string shown;
  for (const char c : piece) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Each half of the byte picks a digit: 0xE9 gives E from its high four bits and 9 from its
      // low four.
      shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
  }
  return shown;
}

// A piece of the query text: where it starts, and its bytes.
struct TPiece {
  std::size_t start = 0;
  std::string_view text;
};

// The words of `text` separated by blanks, with where each starts.
std::vector<TPiece> Pieces(std::string_view text) {
  // Only the space separates, and a run of spaces makes no empty piece: with two spaces between
  // them, cold and warm start at 0 and 6. The pieces are views, so the text must outlive them.
  std::vector<TPiece> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    pieces.push_back({at, text.substr(at, end - at)});
    at = end;
  }
  return pieces;
}

// The search's query for a finder query, and where each subject field's
// value lies in the query text, so that a fault can be marked there.
struct TPrepared {
  // The places view the finder query's own text, so a TPrepared must not outlive the TFinderQuery
  // it was made from.
  TQuery query;
  std::map<std::string_view, TPiece> places;  // by field id
  std::optional<TFinderFault> fault;          // the text itself cannot be read
};

// Sets a text field and records its place together, so that FaultOf can turn an offset within the
// value into one within the typed text. The id is kept as a view, which suits the literals passed
// here.
void SetText(TPrepared& prepared, std::string_view id, TPiece piece) {
  TFieldValue& value = prepared.query[id];
  value.given = true;
  value.texts = {std::string(piece.text)};
  prepared.places[id] = piece;
}

void SetNumber(TQuery& query, std::string_view id, unsigned number) {
  query[id].given = true;
  query[id].number = number;
}

// The words mode's text: FIRST[-LAST] [MIN[-[MAX]]], such as "q", "a-c",
// "q 7", "a-c 3-5" or "s 12-".
std::optional<TFinderFault> ReadWordsRange(std::string_view text, TPrepared& prepared) {
  const std::vector<TPiece> pieces = Pieces(text);
  const TPiece letters = pieces.at(0);
  const auto isLetter = [&](std::size_t i) {
    return i < letters.text.size() && LetterNumber(letters.text[i]) >= 0;
  };
  const bool one = letters.text.size() == 1;
  const bool two = letters.text.size() == 3 && letters.text[1] == '-';
  if (!isLetter(0) || (!one && !two) || (two && !isLetter(2))) {
    return TFinderFault{"give a letter or two such as a-c", letters.start, letters.text.size()};
  }
  SetText(prepared, "first", {letters.start, letters.text.substr(0, 1)});
  SetText(prepared, "last", {letters.start, letters.text.substr(two ? 2 : 0, 1)});
  // Both ends point to the whole piece, so letters that run backwards, as in c-a, are marked
  // together. The same is done for the two lengths below, as neither pair is compared here.
  prepared.places["first"] = prepared.places["last"] = letters;
  // Without lengths the range starts at 1 and has no upper bound; SetOptions sets nothing in this
  // mode.
  SetNumber(prepared.query, "min", 1);
  if (pieces.size() == 1) return std::nullopt;
  const TPiece lengths = pieces[1];
  const auto number = [](std::string_view digits) -> std::optional<unsigned> {
    // At most three digits reach stoul, so a long run of digits cannot make it throw.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(digits)));
    if (value < 1 || value > kLongestWord) return std::nullopt;
    return value;
  };
  const std::size_t dash = lengths.text.find('-');
  const std::optional<unsigned> min = number(lengths.text.substr(0, dash));
  // A lone number is both bounds: 7 gives 7 to 7. With a dash, 3-5 gives 3 to 5, and 12- leaves
  // max unset, which maxFine tells from an upper bound that cannot be read, as in 3-x. A missing
  // lower bound, as in -5, is a fault.
  std::optional<unsigned> max = min;
  bool maxFine = true;
  if (dash != std::string_view::npos) {
    const std::string_view high = lengths.text.substr(dash + 1);
    max = high.empty() ? std::nullopt : number(high);
    maxFine = high.empty() || max.has_value();
  }
  if (!min || !maxFine) {
    return TFinderFault{"give lengths from 1 to 255, such as 7 or 3-5", lengths.start,
                        lengths.text.size()};
  }
  SetNumber(prepared.query, "min", *min);
  if (max) SetNumber(prepared.query, "max", *max);
  prepared.places["min"] = prepared.places["max"] = lengths;
  if (pieces.size() > 2) {
    return TFinderFault{"give letters and lengths alone", pieces[2].start,
                        text.size() - pieces[2].start};
  }
  return std::nullopt;
}

// The options, as the window's controls give them, into the query.
// Keeping to common words and listing them commonest first, which the
// window offers beside every mode's options: "common" a class 1 to 8, "ranked"
// a flag "1". A search without the field, or a value out of range, leaves it out.
void SetClassOptions(const TFinderQuery& finder, TQuery& query) {
  const TSearchSpec& search = SearchOf(finder.mode);
  const auto common = finder.options.find("common");
  // Just one digit is accepted, so 0, 9 and 10 leave the option out, and the later cast to a word
  // class sees 1 to 8 only.
  if (common != finder.options.end() && common->second.size() == 1 && common->second[0] >= '1' &&
      common->second[0] <= '8' && search.Field("common") != nullptr) {
    query["common"].given = true;
    query["common"].number = static_cast<unsigned>(common->second[0] - '0');
  }
  const auto ranked = finder.options.find("ranked");
  if (ranked != finder.options.end() && ranked->second == "1" &&
      search.Field("ranked") != nullptr) {
    // Both are needed: RunQuery asks whether the option was given, and RunPrepared hands the flag
    // to the sink.
    query["ranked"].given = query["ranked"].flag = true;
  }
}

// Walks the mode's option fields and not the caller's map, so an unknown key is ignored. A missing
// option takes its default, which is empty for all but numbers, and empty text leaves the field
// unset.
void SetOptions(const TFinderQuery& finder, TQuery& query) {
  for (const TFieldSpec* field : OptionFields(finder.mode)) {
    const auto found = finder.options.find(field->id);
    const std::string text =
        found != finder.options.end() ? found->second : OptionDefault(finder.mode, *field);
    if (text.empty()) continue;
    TFieldValue& value = query[field->id];
    switch (field->kind) {
      case TFieldKind::Number:
        // Nine digits at most, up to 999999999, fit a 32-bit unsigned. Other text is dropped
        // without a fault, as though the option had not been set.
        if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            text.size() > 9) {
          continue;
        }
        value.given = true;
        value.number = static_cast<unsigned>(std::stoul(text));
        break;
      case TFieldKind::Flag:
        value.given = value.flag = text == "1";
        break;
      default:
        value.given = true;
        // A field that repeats takes one value for each word, so "cat dog" becomes two texts; the
        // others keep the string whole, blanks included.
        if (field->repeat == TFieldRepeat::Collect || field->repeat == TFieldRepeat::Each) {
          for (const TPiece& piece : Pieces(text)) value.texts.emplace_back(piece.text);
        } else {
          value.texts = {text};
        }
        break;
    }
  }
}

// Sets `fault` only when the text cannot be split into the mode's fields, and fills in the options
// even then. Blank text must not come here in the ladder and words modes: they read the first
// piece with at(), which throws when there is none.
TPrepared Prepare(const TFinderQuery& finder) {
  TPrepared prepared{TQuery(SearchOf(finder.mode)), {}, std::nullopt};
  const std::string_view text = finder.text;
  const TPiece whole{0, text};
  switch (finder.mode) {
    case TFinderMode::Variants:
      SetText(prepared, "word", whole);
      break;
    case TFinderMode::Pattern:
      SetText(prepared, "pattern", whole);
      break;
    case TFinderMode::Anagram:
    case TFinderMode::Rack:
      SetText(prepared, "letters", whole);
      break;
    case TFinderMode::SpellingBee:
      SetText(prepared, "letters", whole);
      // The bee is the rack search with its letters reusable and the first one required: cailnot
      // requires c. OptionFields withholds both fields, so SetOptions cannot undo this.
      prepared.query["reuse"].given = prepared.query["reuse"].flag = true;
      SetText(prepared, "require", {0, text.substr(0, 1)});
      break;
    case TFinderMode::Phrases:
      SetText(prepared, "phrase", whole);
      break;
    case TFinderMode::Ladder: {
      const std::vector<TPiece> pieces = Pieces(text);
      if (pieces.size() == 1) {
        // A mark of no length just after FROM: "cold" gives position 4, with or without a space
        // after it.
        prepared.fault =
            TFinderFault{"type TO after a space", pieces[0].start + pieces[0].text.size(), 0};
      } else if (pieces.size() > 2) {
        prepared.fault = TFinderFault{"a ladder takes FROM and TO alone", pieces[2].start,
                                      text.size() - pieces[2].start};
      } else {
        SetText(prepared, "from", pieces.at(0));
        SetText(prepared, "to", pieces.at(1));
      }
      break;
    }
    case TFinderMode::Words:
      prepared.fault = ReadWordsRange(text, prepared);
      break;
  }
  SetOptions(finder, prepared.query);
  SetClassOptions(finder, prepared.query);
  return prepared;
}

std::string TitleOf(const TSearchSpec& search, std::string_view id) {
  const TFieldSpec* field = search.Field(id);
  return field ? std::string(field->title) : std::string(id);
}

// `fault` in the finder's words.
std::string Words(const TQueryFault& fault, const TSearchSpec& search) {
  const std::string piece = Shown(fault.piece);
  const std::string field = TitleOf(search, fault.field);
  const std::string other = TitleOf(search, fault.other);
  const std::string count = std::to_string(fault.count);
  const std::string limit = std::to_string(fault.limit);
  switch (fault.kind) {
    case TKind::Empty:
      return field + " must not be empty";
    case TKind::NotLetter:
      if (fault.piece == "?" && !fault.other.empty()) return "'?': no blanks here";
      return "'" + piece + "' is not a letter" + (fault.blanks ? " or '?'" : "");
    case TKind::BlankNotAllowed:
      return "'?': no blanks here";
    case TKind::TooLong:
      return count + " characters, more than " + limit;
    case TKind::PatternCharacter:
      return "'" + piece + "' is not a letter, ?, *, @, # or a [set]";
    case TKind::SetCharacter:
      return "'" + piece + "' in a set is not a letter";
    case TKind::OpenSet:
      return "the set '" + piece + "' is not closed with ']'";
    case TKind::EmptySet:
      return "the set '" + piece + "' holds no letter";
    case TKind::BackwardRange:
      return "the range '" + piece + "' runs backwards";
    case TKind::LoneDash:
      return "'-' must stand between two letters";
    case TKind::LengthsDiffer:
      return "FROM and TO differ in length (" + count + " and " + limit + ")";
    case TKind::NeedsField:
      return field + " needs " + other;
    case TKind::Excludes:
      return field + " cannot go with " + other;
    case TKind::NeedsClasses:
      return field + " needs the words' classes, which this dictionary lacks";
    case TKind::NotAmong:
      return "'" + piece + "' is not one of the letters";
    case TKind::Contradiction:
      return "'" + piece + "' is both in " + field + " and in " + other;
    case TKind::Reversed:
      if (fault.field == "first") return "the letters run backwards";
      if (fault.field == "min") return "the lengths run backwards";
      return field + " comes after " + other;
    case TKind::NoLetters:
      return "the phrase has no letter";
    case TKind::TooManyLetters:
      return "the phrase has " + count + " letters, more than " + limit;
    case TKind::TooManyDifferentLetters:
      return "the phrase has " + count + " different letters, more than " + limit;
    case TKind::NotMadeOfLetters:
      return field + ": '" + piece + "' is not letters alone";
    case TKind::LacksLetters:
      return "the phrase lacks letters of '" + piece + "'";
    case TKind::TooManyValues:
      return field + ": " + count + " words, more than " + limit;
    case TKind::GivenTwice:
      return field + ": '" + piece + "' is given twice";
    case TKind::NoAnswer:
      return "no answer";
    case TKind::LessThan:
      return field + " is less than " + other;
    case TKind::OutOfRange:
      return field + ": " + count + " is out of range";
  }
  return "the query cannot be searched";
}

// Offsets in a fault count within the field's value, so the start of its place is added. In "cold
// w4rm" TO starts at 5, and a fault at its byte 1 is marked at 6.
TFinderFault FaultOf(const TQueryFault& fault, const TPrepared& prepared) {
  TFinderFault shown{Words(fault, prepared.query.Search())};
  const auto place = prepared.places.find(fault.field);
  if (place == prepared.places.end() || !prepared.query.Search().Field(fault.field)) {
    // A fault of an option: named, as nothing in the query is marked.
    const std::string title = TitleOf(prepared.query.Search(), fault.field);
    // Some messages, such as the one for an empty field, open with the title already; the others
    // get it in front.
    if (!fault.field.empty() && !shown.message.starts_with(title)) {
      shown.message = title + ": " + shown.message;
    }
    return shown;
  }
  const TPiece piece = place->second;
  if (fault.kind == TKind::Reversed || fault.kind == TKind::Empty) {
    shown.start = piece.start;
    shown.length = piece.text.size();
  } else if (fault.kind == TKind::TooLong) {
    // Marks just the excess: 20 bytes with a limit of 15 mark 5 bytes from 15. The min calls keep
    // the start inside the piece and the subtraction from wrapping.
    shown.start = piece.start + std::min(fault.limit, piece.text.size());
    shown.length = piece.text.size() - std::min(fault.limit, piece.text.size());
  } else if (fault.kind == TKind::LengthsDiffer) {
    shown.start = piece.start;
    shown.length = piece.text.size();
  } else if (!fault.piece.empty() && fault.at < piece.text.size()) {
    shown.start = piece.start + fault.at;
    shown.length = std::min(fault.piece.size(), piece.text.size() - fault.at);
  } else if (fault.at < piece.text.size() && fault.kind != TKind::NoLetters &&
             fault.kind != TKind::TooManyLetters && fault.kind != TKind::TooManyDifferentLetters) {
    // A fault with a position but no piece marks one byte. The kinds excluded above concern the
    // phrase as a whole, so they get no mark here.
    shown.start = piece.start + fault.at;
    shown.length = 1;
  }
  return shown;
}

// Hands the search's answers to a line sink; the Spelling Bee's pangrams,
// which hold every letter, are marked.
class TToLines final : public TAnswerSink {
 public:
  TToLines(TLineSink& lines, std::optional<std::uint32_t> pangram)
      : lines_(lines), pangram_(pangram) {}
  bool Answer(std::size_t, std::string_view answer) override {
    // Equal masks mean the same set of letters: for cailnot, location is marked, and cation, which
    // lacks the l, is not. Without a mask nothing is marked.
    return lines_.Add(answer, pangram_ && LetterMaskOf(answer) == *pangram_);
  }
  bool Cancelled() const override { return lines_.Cancelled(); }
  bool Waiting(const TSearchProgress&) override { return lines_.Waiting(); }

 private:
  TLineSink& lines_;
  std::optional<std::uint32_t> pangram_;
};

// The options that rank or filter by word class. A list's classes come
// with the list the window opened, so the finder offers none of them among
// a mode's options.
bool IsClassField(const TFieldSpec& field) {
  // Of these, common and ranked still reach the query through SetClassOptions; the other three are
  // not set from the finder's options.
  return field.id == "ranks" || field.id == "common" || field.id == "ranked" ||
         field.id == "show-class" || field.id == "best";
}

}  // namespace

const std::array<TModeInfo, kModeCount>& Modes() { return kModes; }

const TModeInfo& ModeInfo(TFinderMode mode) { return kModes[static_cast<std::size_t>(mode)]; }

std::optional<TFinderMode> ModeOfKey(std::string_view key) {
  for (const TModeInfo& info : kModes) {
    if (key == info.key) return info.mode;
  }
  return std::nullopt;
}

const TSearchSpec& SearchOf(TFinderMode mode) { return *FindSearch(ModeInfo(mode).search); }

// The bee runs the rack's search, so that search's title would not tell the two modes apart.
std::string ModeTitle(TFinderMode mode) {
  return mode == TFinderMode::SpellingBee ? "Spelling Bee" : std::string(SearchOf(mode).title);
}

std::vector<const TFieldSpec*> OptionFields(TFinderMode mode) {
  std::vector<const TFieldSpec*> fields;
  // This mode reads its lengths from the text; listing them as options could let SetOptions
  // replace what was typed.
  if (mode == TFinderMode::Words) return fields;
  for (const TFieldSpec& field : SearchOf(mode).fields) {
    if (field.argument || field.kind == TFieldKind::File) continue;
    if (SearchOf(mode).name == "rack" && (field.id == "reuse" || field.id == "require")) continue;
    if (IsClassField(field)) continue;
    fields.push_back(&field);
  }
  return fields;
}

std::string OptionDefault(TFinderMode mode, const TFieldSpec& field) {
  if (field.kind != TFieldKind::Number) return "";
  // SetOptions uses this text when the caller names no value, so a bee query without one gets min
  // 4.
  if (mode == TFinderMode::SpellingBee && field.id == "min") return "4";
  return std::to_string(field.byDefault);
}

std::optional<TFinderFault> CheckQuery(const TFinderQuery& finder) {
  // Text of spaces alone gives no fault, though it is not fit to run. Past this point a fault in
  // reading the text comes before the engine's check, since the fields are then incomplete.
  if (finder.text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  const TPrepared prepared = Prepare(finder);
  if (prepared.fault) return prepared.fault;
  // Qualified, because the plain name would find this namespace's own CheckQuery.
  if (const std::optional<TQueryFault> fault = quorvel::CheckQuery(prepared.query)) {
    return FaultOf(*fault, prepared);
  }
  return std::nullopt;
}

namespace {

// Runs the prepared query on `store`, the words it reads.
std::optional<std::string> RunPrepared(const TWordStore& store, const TPrepared& prepared,
                                       const TFinderQuery& finder, TLineSink& sink) {
  std::optional<std::uint32_t> pangram;
  if (finder.mode == TFinderMode::SpellingBee) pangram = LetterMaskOf(finder.text);
  TToLines lines(sink, pangram);
  const TSearchSpec& search = SearchOf(finder.mode);
  // The searches that list words take their order from the sink.
  if (search.Field("ranked") != nullptr) lines.SetRanking({prepared.query["ranked"].flag, false});
  // The ranking must be set before this call, which fills the sink. A fault found now comes back
  // as a message alone, without the place that CheckQuery gives.
  const std::optional<TQueryFault> fault = search.run(store, prepared.query, lines);
  if (fault && fault->kind == TKind::NoAnswer && finder.mode == TFinderMode::Ladder) {
    return "no ladder from " + prepared.query["from"].Text() + " to " + prepared.query["to"].Text();
  }
  if (fault) return Words(*fault, prepared.query.Search());
  return std::nullopt;
}

bool Given(const TPrepared& prepared, std::string_view id) {
  return prepared.query.Search().Field(id) != nullptr && prepared.query[id].given;
}

}  // namespace

std::optional<std::string> RunQuery(const TWordStore& store, const TFinderQuery& finder,
                                    TLineSink& sink) {
  const TPrepared prepared = Prepare(finder);
  if (!Given(prepared, "common") && !Given(prepared, "ranked")) {
    return RunPrepared(store, prepared, finder, sink);
  }
  // Keeping to common words reads a store of those words alone.
  std::optional<TQueryFault> fault;
  const TWordStore common = StoreOfQuery(store, prepared.query, fault);
  if (fault) return Words(*fault, prepared.query.Search());
  return RunPrepared(common, prepared, finder, sink);
}

std::optional<std::string> RunQuery(const TFinderStore& store, const TFinderQuery& finder,
                                    TLineSink& sink) {
  const TPrepared prepared = Prepare(finder);
  const bool common = Given(prepared, "common");
  if ((common || Given(prepared, "ranked")) && !store.HasClasses()) {
    // The fault that says the words carry no classes.
    std::optional<TQueryFault> fault;
    (void)StoreOfQuery(store.Store(), prepared.query, fault);
    if (fault) return Words(*fault, prepared.query.Search());
  }
  if (!common) return RunPrepared(store.Store(), prepared, finder, sink);
  // The shared pointer stays in a local, so the words live until the search ends. A query that is
  // only ranked has already run on the whole store above, its order left to the sink.
  const std::shared_ptr<const TWordStore> words =
      store.CommonWords(static_cast<TWordClass>(prepared.query["common"].number));
  return RunPrepared(*words, prepared, finder, sink);
}

std::string GroupedNumber(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so positions still to come do not shift: 1234567 becomes 1234,567 and
  // then 1,234,567. With three digits or fewer the loop does not start.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string CountLine(TFinderMode mode, std::uint64_t count) {
  std::string noun = ModeInfo(mode).noun;
  if (count == 1) noun.pop_back();
  return GroupedNumber(count) + " " + noun;
}

std::string CountLineFor(const TFinderQuery& query, std::uint64_t count,
                         std::string_view lastLine) {
  const auto counts = query.options.find("count");
  constexpr std::string_view kTotal = "total: ";
  // With counting asked for, the total is read from the last line: "total: 12345" becomes "12,345
  // phrases in all". The digits are grouped as text, so a total too large for an integer type
  // still works. When the prefix is not there, the plain count is used.
  if (query.mode == TFinderMode::Phrases && counts != query.options.end() &&
      counts->second == "1" && lastLine.starts_with(kTotal)) {
    std::string total(lastLine.substr(kTotal.size()));
    for (std::size_t at = total.size(); at > 3; at -= 3) total.insert(at - 3, 1, ',');
    return total + (total == "1" ? " phrase" : " phrases") + " in all";
  }
  return CountLine(query.mode, count);
}

TFinderQuery VariantsOf(std::string_view word) { return {TFinderMode::Variants, Lower(word), {}}; }

TFinderQuery AnagramsOf(std::string_view word) {
  std::string letters;
  for (const char c : Lower(word)) {
    // The spaces of a phrase are dropped, so "eleven plus two" gives elevenplustwo.
    if (c != ' ') letters.push_back(c);
  }
  return {TFinderMode::Anagram, letters, {}};
}

TFinderQuery WordsContaining(std::string_view word) {
  return {TFinderMode::Pattern, "*" + Lower(word) + "*", {}};
}

TFinderQuery LadderFrom(std::string_view word) {
  // The space at the end leaves TO to be typed; until then CheckQuery answers "type TO after a
  // space".
  return {TFinderMode::Ladder, Lower(word) + " ", {}};
}

}  // namespace quorvel::finder
