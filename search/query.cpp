// The machinery of the table of searches: queries, the answers of a search
// kept whole, and the checks several searches share.

#include <stdexcept>

#include "engine/letters.h"
#include "search/letter_counts.h"
#include "search/query_checks.h"
#include "search/search_table.h"

namespace quorvel {

// Holds the values of one search's fields, finds them by field id, and takes a query through its
// checks to the search's own run function. The values stand in the same order as the fields of the
// TSearchSpec, which the query points to and does not own. CheckAndRun is the whole path: field
// ranges, then rules between fields, then the search's own check, and the run only if none found a
// fault. The last functions are checks of a text that give back a fault ready to return.
const std::string& TFieldValue::Text() const {
  static const std::string kNone;
  return texts.empty() ? kNone : texts.front();
}

// Pushes one value per field, in order, so that values_[i] belongs to fields[i]; the look-up
// relies on this. The spec must outlive the query. Defaults are filled in without setting `given`.
TQuery::TQuery(const TSearchSpec& search) : search_(&search) {
  for (const TFieldSpec& field : search.fields) {
    TFieldValue value;
    value.number = field.byDefault;
    if (!field.defaultText.empty()) value.texts.emplace_back(field.defaultText);
    values_.push_back(std::move(value));
  }
}

// An id the search lacks throws, so code that serves several searches asks TSearchSpec::Field
// first, which returns null instead.
TFieldValue& TQuery::operator[](std::string_view id) {
  const auto& fields = search_->fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].id == id) return values_[i];
  }
  throw std::logic_error("the search " + std::string(search_->name) + " has no field " +
                         std::string(id));
}

const TFieldValue& TQuery::operator[](std::string_view id) const {
  // The cast only shares the look-up, which changes nothing, and the result is const again.
  return const_cast<TQuery&>(*this)[id];
}

const std::vector<std::string>& TQuery::Subjects() const {
  static const std::vector<std::string> kNone;
  const TFieldSpec* argument = search_->Argument();
  return argument ? (*this)[argument->id].texts : kNone;
}

bool TAnswers::Answer(std::size_t subject, std::string_view answer) {
  // Subjects passed over get empty entries: a first answer for subject 2 makes entries 0 and 1 as
  // well. Subjects after the last one answered have no entry.
  if (bySubject.size() <= subject) bySubject.resize(subject + 1);
  bySubject[subject].emplace_back(answer);
  return true;
}

const TFieldSpec* TSearchSpec::Field(std::string_view id) const {
  for (const TFieldSpec& field : fields) {
    if (field.id == id) return &field;
  }
  return nullptr;
}

const TFieldSpec* TSearchSpec::Argument() const {
  for (const TFieldSpec& field : fields) {
    if (field.argument) return &field;
  }
  return nullptr;
}

const TSearchSpec* FindSearch(std::string_view name) {
  for (const TSearchSpec& search : Searches()) {
    if (search.name == name) return &search;
  }
  return nullptr;
}

namespace {

// The fault of a number out of its field's range or of a letter field that
// is not one letter, which a front end may have let through.
std::optional<TQueryFault> FieldFault(const TQuery& query) {
  for (const TFieldSpec& field : query.Search().fields) {
    const TFieldValue& value = query[field.id];
    // Only values marked as given are checked; a default is taken as it is.
    if (!value.given) continue;
    // Both bounds are allowed: from 1 to 10, the numbers 0 and 11 are faults.
    if (field.kind == TFieldKind::Number &&
        (value.number < field.lowest || value.number > field.highest)) {
      TQueryFault fault{.kind = TQueryFault::TKind::OutOfRange, .field = field.id};
      fault.count = value.number;
      return fault;
    }
    if (field.kind == TFieldKind::Letter && !IsOneLetter(value.Text())) {
      TQueryFault fault{.kind = TQueryFault::TKind::NotLetter, .field = field.id};
      fault.piece = value.Text();
      return fault;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TQueryFault> CheckQuery(const TQuery& query) {
  if (std::optional<TQueryFault> fault = FieldFault(query)) return fault;
  const TSearchSpec& search = query.Search();
  // Field is asked before the look-up, which would throw for a search without "show-class". A
  // search that has it needs a "ranked" field too.
  if (search.Field("show-class") && query["show-class"].flag && !query["ranked"].flag) {
    return TQueryFault{
        .kind = TQueryFault::TKind::NeedsField, .field = "show-class", .other = "ranked"};
  }
  if (search.Field("count") && query["count"].flag) {
    // A search with "count" must have both of these fields, or the look-up throws once the flag is
    // set.
    for (const std::string_view ordering : {"best", "ranked"}) {
      const TFieldValue& value = query[ordering];
      if (value.given || value.flag) {
        return TQueryFault{
            .kind = TQueryFault::TKind::Excludes, .field = ordering, .other = "count"};
      }
    }
  }
  // Comes last, so the search's own check can count on given numbers being within their ranges.
  return query.Search().check(query);
}

std::optional<TQueryFault> CheckAndRun(const TWordStore& store, const TQuery& query,
                                       TAnswerSink& sink) {
  if (std::optional<TQueryFault> fault = CheckQuery(query)) return fault;
  return query.Search().run(store, query, sink);
}

std::optional<TQueryFault> LongFault(std::string_view field, std::size_t value,
                                     std::string_view text) {
  if (FitsLongestWord(text)) return std::nullopt;
  TQueryFault fault{.kind = TQueryFault::TKind::TooLong, .field = field, .value = value};
  fault.at = kLongestWord;
  fault.count = text.size();
  fault.limit = kLongestWord;
  return fault;
}

std::optional<TQueryFault> LettersFault(std::string_view field, std::size_t value,
                                        std::string_view text, bool blanks) {
  if (text.empty())
    return TQueryFault{.kind = TQueryFault::TKind::Empty, .field = field, .value = value};
  // Length is checked after this, so a text that is both too long and holds a wrong character is
  // reported for the character. For "ab1" with '1' found, `at` is 2.
  if (const std::optional<char> bad = FirstNonLetter(text, blanks)) {
    TQueryFault fault{.kind = TQueryFault::TKind::NotLetter, .field = field, .value = value};
    fault.at = text.find(*bad);
    fault.piece = std::string(1, *bad);
    fault.blanks = blanks;
    return fault;
  }
  return LongFault(field, value, text);
}

}  // namespace quorvel
