// The entries of the table of searches: what each search is called, takes,
// says of itself and shows as examples, and the functions that check and run
// it (in the search's own file). The texts are as quorvel-cli shows them; a
// field's help is its --help line, a search's `manual` its paragraph in the
// manual (scdoc markup: *bold*, _placeholder_). Every example's output is
// what the default dictionary gives, which a test checks.

#include "search/search_table.h"

#include <climits>

#include "search/anagram.h"
#include "search/contains.h"
#include "search/phrases.h"
#include "search/rack.h"
#include "search/variant_index.h"
#include "search/word_ladder.h"
#include "search/word_pattern.h"
#include "search/word_range.h"

namespace quorvel {
namespace {

using enum TFieldKind;
using enum TFieldRepeat;

// Letters compared by their base letters, in every search that compares
// letters.
constexpr TFieldSpec kFoldField = {
    .id = "fold",
    .title = "Accents aside",
    .kind = Flag,
    .help =
        "Compare letters by their base letters: e, é, è and ê are\n"
        "one letter, ñ is n",
    .manual =
        "Compare letters by their base letters, the letters without their accents: "
        "*é*, *è*, *ê* and *e* are one letter and *ñ* is *n*, as French and Spanish "
        "crosswords take them. The answers show the words as the dictionary spells them."};

// --- how common the words are: every search takes these (see word_classes.h) ---

constexpr TFieldSpec kRanksField{
    .id = "ranks",
    .label = "SOURCE",
    .title = "Classes from",
    .kind = File,
    .help =
        "Take the words' classes from SOURCE: a SCOWL folder such as\n"
        "/usr/share/dict/scowl, or a file of words and their counts",
    .manual =
        "Take the words' classes from _SOURCE_ (see *WORD CLASSES*) rather than\n"
        "from the dictionary's marks: for a list that carries none, such as a\n"
        "plain text."};
// The range matters beyond the help text: StoreOfQuery casts the number straight to a word class.
// The default of 8 filters nothing, because StoreOfQuery acts only when the field was given.
// Giving --common 8 is therefore not the same as leaving it out: it needs classes, and sets a
// fault when neither the store nor --ranks has them.
constexpr TFieldSpec kCommonField{
    .id = "common",
    .label = "K",
    .title = "Common words only",
    .kind = Number,
    .lowest = 1,
    .highest = 8,
    .byDefault = 8,
    .help = "Only words of class K or lower, 1 (the commonest) to 8",
    .manual =
        "Keep only the words of class _K_ (1 to 8) or lower. A *ladder* steps\n"
        "only through such words; its two ends need not be."};
// StoreOfQuery looks this field up by its id, so the text "ranked" has to stay the same in both
// places. As a flag it counts as given when it is set, and then the store needs marks or a --ranks
// source. The ladder does not take it, since the order of its words is the climb itself.
constexpr TFieldSpec kRankedField{
    .id = "ranked",
    .title = "Commonest first",
    .kind = Flag,
    .help = "Commonest words first, then in the command's own order",
    .manual =
        "List the answers by class, commonest first, and those of one class in\n"
        "the command's own order (*rack*: longest first). *rack --reuse --ranked*\n"
        "lists the pangrams first, the words that use every letter given.\n"
        "*phrases --ranked* orders the lines by the class of their rarest word,\n"
        "then by the sum of their words' classes, then fewer words first, then\n"
        "in dictionary order; *--with* words count among a line's words."};
// Offered by the searches that list single words. The phrases search takes --ranked but not this,
// as its lines hold several words, and the ladder takes neither. StoreOfQuery does not ask for
// classes on account of this field; it is --ranked beside it that does.
constexpr TFieldSpec kShowClassField{.id = "show-class",
                                     .title = "Show the classes",
                                     .kind = Flag,
                                     .help = "With --ranked: a tab and each word's class"};

// --- variants ---

constexpr TFieldSpec kVariantsFields[] = {
    {.id = "word",
     .label = "WORD",
     .title = "Base word",
     .kind = Word,
     .repeat = Each,
     .argument = true,
     .required = true,
     .fromList = true,
     .help = "Base words; - reads them from standard input"},
    kFoldField,
    kRanksField,
    kCommonField,
    kRankedField,
    kShowClassField,
};
// With a single base word the lines are the bare variants. Each of these changes only the second
// letter of MYTH, to A, E or O. MYTH itself is not listed, because a variant differs in exactly
// one letter, not in none.
constexpr std::string_view kMythOutput[] = {"MATH", "METH", "MOTH"};
// Two base words put the base word and a tab before each variant. JAZZ gives JIZZ by its second
// letter and RAZZ by its first; OGRE gives OGEE and OGLE by its third. The base words keep the
// order of the command, and the variants of each are in dictionary order.
constexpr std::string_view kJazzOutput[] = {"JAZZ\tJIZZ", "JAZZ\tRAZZ", "OGRE\tOGEE", "OGRE\tOGLE"};
// Each entry is a caption, the command without the program's name, and the lines it prints. The
// two entries show both forms of output, with and without the base word in front, so a change to
// either form shows up in one of them.
constexpr TSearchExample kVariantsExamples[] = {
    {"The words one letter away from \"myth\":", "variants myth", kMythOutput},
    {"Several base words at once, with a tab between the two words of a line:",
     "variants jazz ogre", kJazzOutput},
};

// --- ladder ---

constexpr TFieldSpec kLadderFields[] = {
    {.id = "from",
     .label = "FROM",
     .title = "From",
     .argument = true,
     .required = true,
     .help = "The first word"},
    {.id = "to",
     .label = "TO",
     .title = "To",
     .argument = true,
     .required = true,
     .help = "The last word, of FROM's length"},
    kFoldField,
    kRanksField,
    kCommonField,
};
// COLD and WARM differ in all four places, and a step changes one letter, so no ladder can have
// fewer than four steps, or five words. Here the third letter changes first (L to R), then the
// second (O to A), the first (C to W) and the last (D to M).
constexpr std::string_view kColdOutput[] = {"COLD", "CORD", "CARD", "WARD", "WARM"};
// The command gives cold as FROM and warm as TO, and both ends are printed with the words between
// them. One ladder is all a command can ask for: the two fields are not repeated, unlike the words
// of variants or the patterns of match.
constexpr TSearchExample kLadderExamples[] = {
    {"Climb from cold to warm, one letter at a time:", "ladder cold warm", kColdOutput},
};

// --- match ---

constexpr TFieldSpec kMatchFields[] = {
    {.id = "pattern",
     .label = "PATTERN",
     .title = "Pattern",
     .kind = Pattern,
     .repeat = Each,
     .argument = true,
     .required = true,
     .help = "Patterns of letters, ?, *, @, # and [sets]"},
    {.id = "with",
     .label = "LETTERS",
     .title = "With the letters",
     .kind = Letters,
     .help = "Letters every word holds"},
    {.id = "without",
     .label = "LETTERS",
     .title = "Without the letters",
     .kind = Letters,
     .help = "Letters no word holds"},
    kFoldField,
    kRanksField,
    kCommonField,
    kRankedField,
    kShowClassField,
};
// A question mark stands for exactly one letter, so l?ck can match words of four letters only, and
// here it is A, I, O and U in turn. There is one pattern, so no pattern or tab stands before the
// words.
constexpr std::string_view kLickOutput[] = {"LACK", "LICK", "LOCK", "LUCK"};
// With two patterns each line starts with its pattern in capitals, even though the command has
// them in lowercase. The star takes a run of any length: UART in QUARTZ, UI in QUIZ. In Z?Z? each
// question mark takes one letter, so ZEZE and ZIZZ both have four.
constexpr std::string_view kQuizOutput[] = {"Q*Z\tQUARTZ", "Q*Z\tQUIZ", "Z?Z?\tZEZE", "Z?Z?\tZIZZ"};
// Every word here has five letters with A third and no R in second place. The R that --with asks
// for may stand in any other place the pattern leaves open: fourth in QUARK, last in WHAUR, and
// both in CHARR.
constexpr std::string_view kWordleOutput[] = {"AFARA", "CHARA", "CHARK", "CHARM",
                                              "CHARR", "QUARK", "WHARF", "WHAUR"};
// The star takes P, QU, ST and TR. Only words of class 1 are left, yet they are in dictionary
// order, because --common filters without sorting. The command names no --ranks source, so this
// output depends on a dictionary that carries marks; without them the query ends in a NeedsClasses
// fault.
constexpr std::string_view kCommonIckOutput[] = {"PICK", "QUICK", "STICK", "TRICK"};
// The backslash in the Wordle command is for the C++ source only and is not part of the command
// shown. Two question marks followed by a single quote form a trigraph, which C++ before C++17
// reads as a caret, so the second question mark is escaped to keep the pattern whole. The patterns
// are in quotes because a shell expands ?, * and brackets itself.
constexpr TSearchExample kMatchExamples[] = {
    {"The four-letter words that start with l and end in ck:", "match 'l?ck'", kLickOutput},
    {"Two patterns at once:", "match 'q*z' 'z?z?'", kQuizOutput},
    {"A Wordle guess: an R but not second, A third, none of S, T, O, E, I, L, N, Y or D:",
     "match '?[^r]a?\?' --with r --without stoeilnyd", kWordleOutput},
    {"The everyday words that end in ick:", "match --common 1 '*ick'", kCommonIckOutput},
};

// --- anagram ---

constexpr TFieldSpec kAnagramFields[] = {
    {.id = "letters",
     .label = "LETTERS",
     .title = "Letters",
     .kind = Letters,
     .repeat = Each,
     .argument = true,
     .required = true,
     .blanks = true,
     .help = "Letters, and ? for a blank"},
    kFoldField,
    kRanksField,
    kCommonField,
    kRankedField,
    kShowClassField,
};
// All six words use E, I, L, N, S and T once each, with nothing left over; that is what sets an
// anagram apart from a rack, which may leave letters unused. LISTEN is among its own anagrams
// because the dictionary holds it.
constexpr std::string_view kListenOutput[] = {"ELINTS", "ENLIST", "INLETS",
                                              "LISTEN", "SILENT", "TINSEL"};
constexpr std::string_view kQuickOutput[] = {"QUACK", "QUICK"};
// The same six words as in kListenOutput, sorted by class and followed by a tab and that class.
// LISTEN (1) and SILENT (2) lead, ELINTS (7) is last, and the three words of class 3 stay in
// dictionary order among themselves: ENLIST, INLETS, TINSEL.
constexpr std::string_view kRankedListenOutput[] = {"LISTEN\t1", "SILENT\t2", "ENLIST\t3",
                                                    "INLETS\t3", "TINSEL\t3", "ELINTS\t7"};
// The first two commands ask for the same letters, so their outputs must hold the same words and
// differ only in order and in the class column. A word that the dictionary gains or loses
// therefore has to be changed in both arrays.
constexpr TSearchExample kAnagramExamples[] = {
    {"The anagrams of \"listen\":", "anagram listen", kListenOutput},
    {"Commonest first, with their classes:", "anagram --ranked --show-class listen",
     kRankedListenOutput},
    {"With a blank:", "anagram 'qu?ck'", kQuickOutput},
};

// --- rack ---

constexpr TFieldSpec kRackFields[] = {
    {.id = "letters",
     .label = "LETTERS",
     .title = "Letters",
     .kind = Letters,
     .repeat = Each,
     .argument = true,
     .required = true,
     .blanks = true,
     .help = "Letters, and ? for a blank"},
    {.id = "min",
     .label = "N",
     .title = "Shortest word",
     .kind = Number,
     .lowest = 1,
     .highest = 255,
     .byDefault = 2,
     .help = "Shortest word to list (default 2)"},
    {.id = "reuse",
     .title = "Reuse letters",
     .kind = Flag,
     .help = "Each letter any number of times, no blanks"},
    {.id = "require",
     .label = "LETTERS",
     .title = "Required letters",
     .kind = Letters,
     .help = "With --reuse: letters every word holds"},
    kFoldField,
    kRanksField,
    kCommonField,
    kRankedField,
    kShowClassField,
};
// The rack has six tiles, five letters and a blank, and --min 6 asks for at least six, so every
// word uses them all. The blank is O in BEZOAR, L in BLAZER and a second A in ZAREBA. Since all
// are of one length, longest first comes down to dictionary order.
constexpr std::string_view kZebraOutput[] = {"BEZOAR", "BLAZER", "BRAIZE", "BRAZED",
                                             "BRAZEN", "BRAZER", "BRAZES", "ZAREBA",
                                             "ZEBRAS", "ZEREBA", "ZERIBA"};
// Four words of thirteen letters come before four of twelve, each group in dictionary order. Every
// word holds the required C and no letter outside acilnot, but it need not use them all:
// NONCANONICAL has no T. With --ranked it would come after the other seven, which are pangrams.
constexpr std::string_view kBeeOutput[] = {"COLLOCATIONAL", "CONNOTATIONAL", "INCANTATIONAL",
                                           "INCLINATIONAL", "ANTICOLONIAL",  "CANTILLATION",
                                           "CONCILIATION",  "NONCANONICAL"};
// One example for each way of reading a rack, and their options do not mix. CheckRackQuery takes a
// blank only without --reuse, and --require only with it. In both, --min includes its own value,
// so words of exactly six and exactly twelve letters are listed.
constexpr TSearchExample kRackExamples[] = {
    {"The words of a Scrabble rack with a blank, six letters and more:", "rack --min 6 'zebra?'",
     kZebraOutput},
    {"The Spelling Bee, longest words first:", "rack --reuse --require c --min 12 acilnot",
     kBeeOutput},
};

// --- phrases ---

constexpr TFieldSpec kPhrasesFields[] = {
    {.id = "phrase",
     .label = "PHRASE",
     .title = "Phrase",
     .kind = Phrase,
     .repeat = Joined,
     .argument = true,
     .required = true,
     .help = "The letters to use up"},
    {.id = "words",
     .label = "N",
     .title = "Most words",
     .kind = Number,
     .lowest = 1,
     .highest = 64,
     .byDefault = 64,
     .help = "Most words in a line, --with words included",
     .manual = "The most words in a line, *--with* words included, from 1 to 64; by default no "
               "limit."},
    {.id = "min-length",
     .label = "N",
     .title = "Shortest word",
     .kind = Number,
     .lowest = 1,
     .highest = 255,
     .byDefault = 1,
     .help = "Shortest dictionary word to use (default 1)"},
    {.id = "max-length",
     .label = "N",
     .title = "Longest word",
     .kind = Number,
     .lowest = 1,
     .highest = 255,
     .byDefault = 255,
     .help = "Longest dictionary word to use",
     .manual = "The longest dictionary word to use; by default no limit. Less than "
               "*--min-length* is refused."},
    {.id = "limit",
     .label = "N",
     .title = "Most lines",
     .kind = Number,
     .lowest = 1,
     .highest = UINT_MAX,
     .byDefault = UINT_MAX,
     .help = "Stop after N lines",
     .manual = "Stop after _N_ lines (1 or more), with exit status 0."},
    {.id = "with",
     .label = "WORD",
     .title = "With the words",
     .kind = Word,
     .repeat = Collect,
     .help = "A word every line holds, made of PHRASE's letters;\n"
             "need not be in the dictionary (may be given again)"},
    {.id = "distinct",
     .title = "Distinct words",
     .kind = Flag,
     .help = "Each word at most once in a line"},
    {.id = "count",
     .title = "Count only",
     .kind = Flag,
     .help = "Print only how many lines there are, by number of words"},
    {.id = "best",
     .label = "K",
     .title = "Best lines",
     .kind = Number,
     .lowest = 1,
     .highest = 1000000,
     .byDefault = 20,
     .help = "Only the K best lines, best first (see --ranked), found\nwithout listing the rest",
     .manual = "Print only the _K_ best lines (1 to 1000000) in the order of\n"
               "*--ranked*. They are found best first and the rest is never listed,\n"
               "so this answers at once for a phrase whose full listing would take\n"
               "hours. It combines with *--common*, *--words*, *--min-length*,\n"
               "*--with* and *--distinct*, not with *--count*."},
    kFoldField,
    kRanksField,
    kCommonField,
    kRankedField,
};
// The phrase has thirteen letters, and the two words of each line share them out: 4 and 9 in EVET
// UPSWOLLEN, 6 and 7 in LOUPEN TWELVES. The words of a line are in dictionary order, which is why
// a pair is not listed a second time the other way round.
constexpr std::string_view kElevenOutput[] = {"EVET UPSWOLLEN", "LOUPEN TWELVES", "NOUVELLE SWEPT",
                                              "PELLETS UNWOVE", "POLLUTE SWEVEN", "UPSWELL VOTEEN",
                                              "UPWELL VENTOSE", "UPWELLS VOTEEN"};
// The total is the sum of the lines above it: 8 + 4048 = 4056. A number of words that has no lines
// is left out, so there is no line for one word. The 8 equals the length of kElevenOutput,
// although that list asks for four letters and more: no two-word line has a word of three letters.
constexpr std::string_view kCountOutput[] = {"2 words: 8", "3 words: 4048", "total: 4056"};
// Each line uses the twelve letters of the phrase, such as 3 + 3 + 6 in ACT HIM SERVES and 2 + 4 +
// 6 in CS HAVE MERITS. All five have three words and are in dictionary order, the last rule of
// --ranked, which decides between lines that are equal by class and number of words.
constexpr std::string_view kBestOutput[] = {"ACT HIM SERVES", "ACTS HIM SERVE", "CAT HIM SERVES",
                                            "CS HAVE MERITS", "CS HAVE MISTER"};
// The same search used in three ways: listing, counting, and finding the best lines. The last
// needs classes even without --ranked, as StoreOfQuery asks for them when --best is given. The
// 2,240,517 in its caption is plain text that no output line repeats, so another dictionary means
// counting it again. The quotes are a convenience, since the phrase field joins several arguments
// into one.
constexpr TSearchExample kPhrasesExamples[] = {
    {"Two-word anagrams of \"eleven plus two\", of four letters and more:",
     "phrases --words 2 --min-length 4 'eleven plus two'", kElevenOutput},
    {"How many anagrams of two or three words of three letters and more it has:",
     "phrases --count --words 3 --min-length 3 'eleven plus two'", kCountOutput},
    {"The five best anagram phrases of \"christmas eve\", of 2,240,517, found at once:",
     "phrases --best 5 'christmas eve'", kBestOutput},
};

// --- words ---

constexpr TFieldSpec kWordsFields[] = {
    {.id = "first",
     .label = "C",
     .title = "First initial",
     .kind = Letter,
     .defaultText = "a",
     .help = "First initial letter (default a)"},
    {.id = "last",
     .label = "C",
     .title = "Last initial",
     .kind = Letter,
     .defaultText = "z",
     .help = "Last initial letter (default z)"},
    {.id = "min",
     .label = "N",
     .title = "Shortest",
     .kind = Number,
     .lowest = 1,
     .highest = 255,
     .byDefault = 1,
     .help = "Shortest length, 1 to 255 (default 1)"},
    {.id = "max",
     .label = "N",
     .title = "Longest",
     .kind = Number,
     .lowest = 1,
     .highest = 255,
     .byDefault = 255,
     .help = "Longest length, 1 to 255 (default: no limit)"},
    kRanksField,
    kCommonField,
    kRankedField,
    kShowClassField,
};
// This search prints words in lowercase, unlike the others, whose examples are in capitals. All
// five words have fifteen letters and start with x, and they are in dictionary order, so the xe
// words come before the xy words.
constexpr std::string_view kXOutput[] = {"xenotransplants", "xerographically", "xeroradiography",
                                         "xylographically", "xylotypographic"};
// A range includes both its ends, so giving the same value twice narrows it to one letter or one
// length. All four options are needed here: without --last the range would run on to z, and
// without --max to the longest words. An equal pair is not a reversed range, which would be a
// usage error.
constexpr TSearchExample kWordsExamples[] = {
    {"The fifteen-letter words that start with x:", "words --first x --last x --min 15 --max 15",
     kXOutput},
};

// --- contains ---

constexpr TFieldSpec kContainsFields[] = {
    {.id = "word",
     .label = "WORD",
     .title = "Word",
     .kind = Letters,
     .repeat = Each,
     .argument = true,
     .required = true,
     .help = "Letters the words hold together, in order"},
    kRanksField,
    kCommonField,
    kRankedField,
    kShowClassField,
};
// The letters W, K, W must stand together and in this order, but may begin anywhere: at the second
// letter in AWKWARD, at the third in HAWKWEED. Length plays no part in the order, so the thirteen
// letters of AWKWARDNESSES come before the eight of HAWKWEED.
constexpr std::string_view kAwkwardOutput[] = {"AWKWARD",       "AWKWARDER", "AWKWARDEST",
                                               "AWKWARDISH",    "AWKWARDLY", "AWKWARDNESS",
                                               "AWKWARDNESSES", "HAWKWEED",  "HAWKWEEDS"};
// The letters asked for need not be a word themselves, as wkw shows. With one argument the lines
// are bare words; a second would put the letters in capitals and a tab before each line, as in the
// examples of match and variants.
constexpr TSearchExample kContainsExamples[] = {
    {"The words with \"wkw\" in them:", "contains wkw", kAwkwardOutput},
};

// --- the table ---

constexpr TSearchSpec kSearches[] = {
    {.name = "variants",
     .title = "One letter changed",
     .summary =
         "Print every word of as many letters as WORD that differs from it in\n"
         "exactly one letter, in capitals and dictionary order. With several words, or with\n"
         "'-' (the words of standard input, one a line), each line is the base word\n"
         "in capitals, a tab and one variant:",
     .manual =
         "Print every dictionary word of as many letters as _WORD_ that differs\n"
         "from it in exactly one letter position, in capitals and dictionary order: what the\n"
         "window lists for _WORD_. With several base words, or with *-* (which\n"
         "stands for the lines of standard input, one base word a line, LF or CR LF,\n"
         "spaces and tabs around it dropped, blank lines skipped), each line is the base word "
         "in capitals, a tab and\n"
         "one variant, base words in the order given; a base word without variants\n"
         "gives no line. Standard input is read and answered in batches of about\n"
         "256 kB, the dictionary read once for each, so the first lines come early\n"
         "and memory stays small. A base word there of more than 255 characters\n"
         "ends the run with a usage error, once the words before it are answered.\n"
         "An empty base word is an error.",
     .fields = kVariantsFields,
     .examples = kVariantsExamples,
     .check = CheckVariantsQuery,
     .run = RunVariantsQuery,
     .prepare = PrepareVariantsStore},
    {.name = "words",
     .title = "Words of a range",
     .summary = "Print every word of a range, one a line:",
     .manual = "Print every word of a range, one a line, in lowercase and dictionary\n"
               "order: the words whose first letter lies from *--first* to *--last* and\n"
               "whose length lies from *--min* to *--max*. A reversed range (*--first*\n"
               "after *--last*, or *--min* above *--max*) is a usage error. The letters may\n"
               "be any (*--first é --last é*); words that begin beyond z (with *é*, *ł*) come\n"
               "after z, and a range that ends at *z* takes them.",
     .fields = kWordsFields,
     .examples = kWordsExamples,
     .check = CheckWordsQuery,
     .run = RunWordsQuery},
    {.name = "ladder",
     .title = "Word ladder",
     .summary = "Print the shortest ladder from FROM to TO, one word a line in capitals:\n"
                "each word differs from the one before in exactly one letter, and every\n"
                "word between FROM and TO is a dictionary word. Of several, the first in\n"
                "dictionary order. Exit code 1 when there is none:",
     .manual = "Print the shortest word ladder from _FROM_ to _TO_, one word a line in\n"
               "capitals, both ends included: each word differs from the one before it in\n"
               "exactly one letter (case aside; *é* is one letter, and with *--fold* it is\n"
               "*e*), and every word between the ends is a dictionary word; the ends need\n"
               "not be. Of several shortest ladders, the one that comes first comparing\n"
               "word by word in dictionary order. _FROM_ equal to _TO_ prints that word\n"
               "alone. The two words must have the same number of letters, from 1 to 255\n"
               "characters. Without a ladder it says\n"
               "\"quorvel-cli: no ladder from _FROM_ to _TO_\" and exits with 1.",
     .fields = kLadderFields,
     .examples = kLadderExamples,
     .check = CheckLadderQuery,
     .run = RunLadderQuery},
    {.name = "match",
     .title = "Words matching a pattern",
     .summary = "Print the words that match PATTERN, in capitals and dictionary order: '?'\n"
                "stands for any one letter, '*' for any run of letters (also none), '@'\n"
                "for a vowel (a, e, i, o, u), '#' for a consonant, [abc] for one of the\n"
                "letters listed, [^abc] for any other letter, with ranges such as [a-e]\n"
                "in both; letters match either case. With several patterns, each line\n"
                "is the pattern in capitals, a tab and one word. Quote patterns from the\n"
                "shell:",
     .manual = "Print the dictionary words that match _PATTERN_, in capitals and\n"
               "dictionary order: *?* stands for any one letter, *\\** for any run of\n"
               "letters (also none), *@* for a vowel (a letter whose base letter is a,\n"
               "e, i, o or u: *é* is one), *#* for a consonant, *[abc]* for one of the\n"
               "letters listed and *[^abc]* for any letter but those, with ranges such\n"
               "as *[a-e]* in both (ranges run between a and z alone; *[éèêe]* lists\n"
               "accented letters); letters match either case. A word with any other\n"
               "character never matches. A pattern may\n"
               "hold nothing else, and a set that is left open or holds no letter is\n"
               "an error. With *--with*, every word listed holds each of _LETTERS_;\n"
               "with *--without*, none of them; a letter in both is an error. With\n"
               "several patterns, each line is the pattern in capitals, a tab and one\n"
               "word. Quote patterns, or the shell expands them.",
     .fields = kMatchFields,
     .examples = kMatchExamples,
     .check = CheckMatchQuery,
     .run = RunMatchQuery},
    {.name = "anagram",
     .title = "Anagrams",
     .summary = "Print the words that use exactly LETTERS, each as often as given, in\n"
                "capitals and dictionary order; '?' is a blank that stands for any one\n"
                "letter. With several, each line is the letters in capitals, a tab and\n"
                "one word:",
     .manual = "Print the dictionary words that use exactly _LETTERS_, each as often\n"
               "as given, in capitals and dictionary order; *?* is a blank that stands\n"
               "for any one letter. The word itself is listed when the dictionary\n"
               "holds it. With several, each line is the letters in capitals, a tab\n"
               "and one word. _LETTERS_ hold letters and *?* alone, at most 255.",
     .fields = kAnagramFields,
     .examples = kAnagramExamples,
     .check = CheckAnagramQuery,
     .run = RunAnagramQuery},
    {.name = "rack",
     .title = "Words of a rack",
     .summary = "Print the words that can be made from some of LETTERS, each used at most\n"
                "as often as given and '?' as a blank, as a Scrabble rack makes them:\n"
                "longest first, words of one length in dictionary order. With --reuse,\n"
                "the words made of these letters alone, each used any number of times,\n"
                "that hold every letter of --require: the Spelling Bee. With several\n"
                "LETTERS, each line is the letters in capitals, a tab and one word:",
     .manual = "Print the words that can be made from some of _LETTERS_, each used at\n"
               "most as often as given, *?* a blank, as a Scrabble rack makes them:\n"
               "longest first, words of one length in dictionary order, none shorter\n"
               "than *--min* (default 2). With *--reuse*, the words made of _LETTERS_\n"
               "alone, each usable any number of times, that hold every letter of\n"
               "*--require* (one of _LETTERS_), in the same order: the Spelling Bee.\n"
               "Blanks have no meaning there.",
     .fields = kRackFields,
     .examples = kRackExamples,
     .check = CheckRackQuery,
     .run = RunRackQuery},
    {.name = "phrases",
     .title = "Anagram phrases",
     .summary = "Print every multiset of dictionary words whose letters together are\n"
                "exactly the letters of PHRASE (all its arguments; other characters are\n"
                "ignored), once each: its words in capitals and dictionary order, the\n"
                "lines in dictionary order. A word may come more than once. PHRASE has\n"
                "at most 64 letters. Each line is printed as soon as it is found, so a\n"
                "long phrase starts at once (its listing may never end; stop it with\n"
                "--limit, | head or Ctrl-C):",
     .manual = "Print every multiset of dictionary words whose letters, taken\n"
               "together, are exactly the letters of _PHRASE_: its arguments joined,\n"
               "of which only the letters count (at most 64, of at most 32 different\n"
               "letters; *é* is one letter, and with *--fold* it is *e*, so that\n"
               "*--fold eleve* gives ÉLÈVE). A word may appear more\n"
               "than once. Each multiset comes once, as its words in capitals and\n"
               "dictionary order joined by single spaces, and the lines come in\n"
               "dictionary order, comparing word by word. Each line is printed as soon\n"
               "as it is found, and no line is kept: a long phrase shows its first\n"
               "lines at once, in some tens of megabytes of memory beyond the\n"
               "dictionary's, though its listing may never end (36 letters have more\n"
               "lines than could ever be listed). It stops quietly when the reader\n"
               "closes the pipe, after *--limit* lines, and at once on Ctrl-C. Options\n"
               "that few lines fit (such as *--words 12* on 36 letters) can make the\n"
               "first line slow to find.\n"
               "With *--count*, no lines but how many there would be for each number\n"
               "of words that has any (\"2 words: 399\"), then \"total: _N_\", counted\n"
               "over letter counts without being listed, sharing the count of the\n"
               "letters left wherever lines meet, so it answers in moments where the\n"
               "listing would run to billions of lines for phrases of up to about 20\n"
               "letters. Longer phrases may take minutes or more, in bounded memory;\n"
               "on a terminal, standard error shows how far the count has got at most\n"
               "once a second (\"counted 1,234,567 so far; 12 of 85 first words\n"
               "done\"), and the line is cleared at the end.",
     .fields = kPhrasesFields,
     .examples = kPhrasesExamples,
     .check = CheckPhrasesQuery,
     .run = RunPhrasesQuery,
     .streams = true},
    {.name = "contains",
     .title = "Words containing a word",
     .summary = "Print the words that contain WORD, its letters together and in order,\n"
                "in capitals and dictionary order; letters match either case. With several\n"
                "words, each line is the word in capitals, a tab and one word:",
     .manual = "Print the dictionary words that contain _WORD_: its letters together and\n"
               "in their order, anywhere in the word (*ick* is in BRICK and TICKET), in\n"
               "capitals and dictionary order; _WORD_ itself when the dictionary holds\n"
               "it. Letters match either case. With several words, each line is the\n"
               "word in capitals, a tab and one word.",
     .fields = kContainsFields,
     .examples = kContainsExamples,
     .check = CheckContainsQuery,
     .run = RunContainsQuery},
};

}  // namespace

// The one way to reach the table from outside this file. The span points into an array that lasts
// as long as the program, so callers may keep it and have nothing to free. Entries come in the
// order written above, from variants to contains. Each has a check and a run, to be called in that
// order; prepare is set for variants alone and streams for phrases alone. A new search needs an
// entry here to be seen by callers.
std::span<const TSearchSpec> Searches() { return kSearches; }

}  // namespace quorvel
