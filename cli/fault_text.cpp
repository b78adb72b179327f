/*
 * Turns a search's fault into one line of text. FaultText picks the prefix by the fault's kind:
 * none, the command, or the command with the option at fault. Description then picks the wording
 * and hands the larger groups to helpers for empty values, letters, patterns and phrases. The
 * functions share no state and read everything from the fault and its query, so the two must
 * belong together: field names and value indexes in the fault are looked up in that query.
 */
#include "cli/fault_text.h"

#include <cctype>

#include "cli/command_support.h"
#include "engine/letters.h"

namespace quorvel::cli {
namespace {

using TKind = TQueryFault::TKind;

// What names the fault's field in a message: the command, and for an
// option its name ("rack: --require").
std::string Where(const TQueryFault& fault, const TQuery& query) {
  // The option is left out when the field is unknown to the search or is a positional argument,
  // which has no "--" name to show.
  const std::string command(query.Search().name);
  const TFieldSpec* field = query.Search().Field(fault.field);
  if (field == nullptr || field->argument) return command;
  return command + ": --" + std::string(fault.field);
}

// The value at fault, or "" when the fault names none.
std::string ValueAt(const TQueryFault& fault, const TQuery& query) {
  // Both lookups are guarded, the field's name and the value's index, so a fault that points at no
  // value gives empty quotes in the message rather than a read out of bounds.
  if (query.Search().Field(fault.field) == nullptr) return "";
  const std::vector<std::string>& texts = query[fault.field].texts;
  return fault.value < texts.size() ? texts[fault.value] : "";
}

// The argument values of `query`, by their field: "FROM", "TO".
std::string Text(const TQuery& query, std::string_view id) { return query[id].Text(); }

// "the base word must not be empty", "FROM and TO must not be empty", ...
std::string EmptyText(const TQueryFault& fault, const TQuery& query) {
  const TSearchSpec& search = query.Search();
  // Dereferenced without a test: a fault of kind Empty must name a field of this search.
  const TFieldSpec& field = *search.Field(fault.field);
  if (field.kind == TFieldKind::Letters) return "the letters must not be empty";
  if (field.kind == TFieldKind::Pattern) return "a pattern must not be empty";
  // With several arguments the message names them all by label, whichever one was empty: labels
  // FROM and TO give "FROM and TO must not be empty". With a single one its title is used, in
  // lower case to fit inside the sentence.
  std::string labels;
  std::size_t arguments = 0;
  for (const TFieldSpec& each : search.fields) {
    if (!each.argument) continue;
    labels += (labels.empty() ? "" : " and ") + std::string(each.label);
    ++arguments;
  }
  if (arguments > 1) return labels + " must not be empty";
  std::string title(field.title);
  for (char& c : title) c = LowercaseOf(c);
  return "the " + title + " must not be empty";
}

// What allows no longer a word: "a search", "a ladder", "a word", "a pattern".
std::string AllowedBy(const TQueryFault& fault, const TQuery& query) {
  const TFieldSpec& field = *query.Search().Field(fault.field);
  if (field.kind == TFieldKind::Letters) return "a word";
  if (field.kind == TFieldKind::Pattern) return "a pattern";
  // A search with a field "to" is taken for a ladder; this lookup is the sole sign, so another
  // search that gains such a field would get that word too.
  return query.Search().Field("to") ? "a ladder" : "a search";
}

std::string NotLetterText(const TQueryFault& fault, const TQuery& query) {
  // The first byte of the piece is shown, through Shown, so a control byte appears as \xHH. An
  // empty piece is treated as a NUL and shows as \x00.
  std::string text = "'" + Shown(fault.piece.empty() ? '\0' : fault.piece[0]) + "' in '" +
                     ValueAt(fault, query) + "' is not " +
                     (fault.blanks ? "a letter or '?'" : "a letter");
  if (!fault.other.empty()) text += " (--" + std::string(fault.other) + " takes no blanks)";
  return text;
}

std::string PatternText(const TQueryFault& fault, const TQuery& query) {
  const std::string in = " in pattern '" + ValueAt(fault, query) + "'";
  const std::string shown = fault.piece.empty() ? "" : Shown(fault.piece[0]);
  // The default stands for LoneDash, the one pattern kind that Description sends here without a
  // case of its own.
  switch (fault.kind) {
    case TKind::PatternCharacter:
      return "'" + shown + "'" + in + " is not a letter, '?', '*', '@', '#' or a set such as [abc]";
    case TKind::SetCharacter:
      return "'" + shown + "'" + in + " is not a letter, which a set must hold";
    case TKind::OpenSet:
      return "the set '" + fault.piece + "'" + in + " is not closed with ']'";
    case TKind::EmptySet:
      return "the set '" + fault.piece + "'" + in + " holds no letter";
    case TKind::BackwardRange:
      return "the range '" + fault.piece + "'" + in + " runs backwards";
    default:
      return "'-'" + in + " must stand between two letters of a set";
  }
}

std::string ReversedText(const TQueryFault& fault, const TQuery& query) {
  const std::string field = "--" + std::string(fault.field);
  const std::string other = "--" + std::string(fault.other);
  // Letters are compared as letters and shown normalised; other kinds are shown by their parsed
  // number. A field "min" of 9 against an other "max" of 4 reads "--min 9 is more than --max 4".
  if (query.Search().Field(fault.field)->kind == TFieldKind::Letter) {
    return "the range is reversed: " + field + " " + NormalisedWord(Text(query, fault.field)) +
           " comes after " + other + " " + NormalisedWord(Text(query, fault.other));
  }
  return "the range is reversed: " + field + " " + std::to_string(query[fault.field].number) +
         " is more than " + other + " " + std::to_string(query[fault.other].number);
}

// The text of a fault in the phrase and its words.
std::string PhraseText(const TQueryFault& fault) {
  const std::string with = "the --" + std::string(fault.field) + " word '" + fault.piece + "'";
  // The default is the text for GivenTwice. As Description sends every kind it does not list here,
  // a new kind needs its own case in one of the two switches, or it will be reported as a word
  // given twice.
  switch (fault.kind) {
    case TKind::NoLetters:
      return "the phrase has no letters";
    case TKind::TooManyLetters:
      return "the phrase has " + std::to_string(fault.count) + " letters, more than " +
             std::to_string(fault.limit);
    case TKind::TooManyDifferentLetters:
      return "the phrase has " + std::to_string(fault.count) + " different letters, more than " +
             std::to_string(fault.limit);
    case TKind::NotMadeOfLetters:
      return with + " is not made of letters alone";
    case TKind::LacksLetters:
      return "the phrase lacks letters of " + with;
    case TKind::TooManyValues:
      return std::to_string(fault.count) + " --" + std::string(fault.field) +
             " words are more than --" + std::string(fault.other) + " " +
             std::to_string(fault.limit);
    default:
      return with + " is given twice, but --" + std::string(fault.other) + " uses a word once";
  }
}

// The fault's text after "command: " or "command: --option: ".
std::string Description(const TQueryFault& fault, const TQuery& query) {
  switch (fault.kind) {
    case TKind::Empty:
      return EmptyText(fault, query);
    case TKind::NotLetter:
      return NotLetterText(fault, query);
    case TKind::TooLong:
      return "a word of " + std::to_string(fault.count) + " characters is longer than the " +
             std::to_string(fault.limit) + " " + AllowedBy(fault, query) + " allows";
    case TKind::PatternCharacter:
    case TKind::SetCharacter:
    case TKind::OpenSet:
    case TKind::EmptySet:
    case TKind::BackwardRange:
    case TKind::LoneDash:
      return PatternText(fault, query);
    // The other field comes first, and `count` is its length while `limit` is that of the fault's
    // own field: "cold" in other and "warmer" in field are followed by "(4 and 6 characters)".
    case TKind::LengthsDiffer:
      return "'" + Text(query, fault.other) + "' and '" + Text(query, fault.field) +
             "' differ in length (" + std::to_string(fault.count) + " and " +
             std::to_string(fault.limit) + " characters)";
    case TKind::NotAmong:
      // Here `value` indexes the query's subjects, not the texts of the field as in ValueAt, and
      // it is not range-checked.
      return "'" + fault.piece + "' is not one of " + query.Subjects()[fault.value];
    case TKind::Contradiction:
      return "'" + fault.piece + "' is in both --" + std::string(fault.field) + " and --" +
             std::string(fault.other) + ", so no word matches";
    case TKind::LessThan:
      return "--" + std::string(fault.field) + " " + std::to_string(fault.count) +
             " is less than --" + std::string(fault.other) + " " + std::to_string(fault.limit);
    // The bounds come from the field's specification, so the message follows when the allowed
    // range is changed there.
    case TKind::OutOfRange: {
      const TFieldSpec& field = *query.Search().Field(fault.field);
      return "expected a number from " + std::to_string(field.lowest) + " to " +
             std::to_string(field.highest) + ", got " + std::to_string(fault.count);
    }
    default:
      return PhraseText(fault);
  }
}

}  // namespace

std::string FaultText(const TQueryFault& fault, const TQuery& query) {
  const std::string command(query.Search().name);
  switch (fault.kind) {
    // The one message without the command's name: the query was valid and merely has no result.
    case TKind::NoAnswer:
      return "no ladder from " + Text(query, "from") + " to " + Text(query, "to");
    case TKind::NeedsField:
      return command + ": --" + std::string(fault.field) + " needs --" + std::string(fault.other);
    case TKind::Excludes:
      return command + ": --" + std::string(fault.field) + " cannot go with --" +
             std::string(fault.other);
    case TKind::NeedsClasses:
      return command + ": --" + std::string(fault.field) +
             " needs word classes, which this dictionary does not carry; give them with "
             "--ranks SOURCE (a SCOWL folder or a file of word counts)";
    // These kinds take the command alone as prefix, since their text already quotes the pattern or
    // names the options involved. Reversed is worded here and must not reach Description, whose
    // default would treat it as a phrase fault.
    case TKind::PatternCharacter:
    case TKind::SetCharacter:
    case TKind::OpenSet:
    case TKind::EmptySet:
    case TKind::BackwardRange:
    case TKind::LoneDash:
    case TKind::Contradiction:
    case TKind::Reversed:
      return command + ": " +
             (fault.kind == TKind::Reversed ? ReversedText(fault, query)
                                            : Description(fault, query));
    case TKind::NoLetters:
    case TKind::TooManyLetters:
    case TKind::TooManyDifferentLetters:
    case TKind::NotMadeOfLetters:
    case TKind::LacksLetters:
    case TKind::TooManyValues:
    case TKind::GivenTwice:
    case TKind::LengthsDiffer:
    case TKind::LessThan:
      return command + ": " + Description(fault, query);
    // What is left concerns one field's value, so the option is named before the text: "rack:
    // --min: expected a number from 1 to 255, got 300".
    default:
      return Where(fault, query) + ": " + Description(fault, query);
  }
}

}  // namespace quorvel::cli
