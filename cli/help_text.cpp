/*
 * Turns the table of searches and the file commands into text: the --help descriptions, the README
 * synopsis and the generated sections of the manual. The README and manual texts walk the one
 * merged list from AllCommands, so they show the same commands in the same order. For --help, a
 * command's examples become lines that are packed into columns when long and set in pairs when
 * narrow, then indented under the summary. Helpers with a `manual` flag serve both forms and add
 * scdoc's markup only when it is set. No state is kept between calls.
 */
#include "cli/help_text.h"

#include <algorithm>

#include "cli/file_commands.h"

namespace quorvel::cli {
namespace {

constexpr std::size_t kPlainLines = 6;    // an output longer than this is packed
constexpr std::size_t kPackedWidth = 66;  // the widest packed line
constexpr std::size_t kLeftColumn = 32;   // where the second of two examples starts

// An example as --help shows it: the command line, then its output, a tab
// shown as "<tab>".
std::vector<std::string> PlainLines(const TSearchExample& example) {
  // The command line is element 0; Packed and ShownLines rely on this when they set it apart or
  // subtract one for it.
  std::vector<std::string> lines{"$ quorvel-cli " + std::string(example.arguments)};
  for (const std::string_view line : example.output) {
    std::string shown;
    for (const char c : line) shown += c == '\t' ? std::string("<tab>") : std::string(1, c);
    lines.push_back(shown);
  }
  return lines;
}

// `lines` but the first in columns, read downwards, in as few rows as keep
// them within kPackedWidth.
std::vector<std::string> Packed(const std::vector<std::string>& lines) {
  const std::vector<std::string> output(lines.begin() + 1, lines.end());
  std::size_t rows = 1;
  std::vector<std::string> packed;
  for (;; ++rows) {
    // Rounding up gives a partly filled last column its place: 13 words in 2 rows need (13 + 2 -
    // 1) / 2 = 7 columns, the last with one word. The columns before it are full, so the rows stay
    // aligned.
    const std::size_t columns = (output.size() + rows - 1) / rows;
    packed.assign(rows, "");
    for (std::size_t c = 0; c < columns; ++c) {
      std::size_t width = 0;
      for (std::size_t r = 0; r < rows && c * rows + r < output.size(); ++r) {
        width = std::max(width, output[c * rows + r].size());
      }
      for (std::size_t r = 0; r < rows && c * rows + r < output.size(); ++r) {
        std::string& line = packed[r];
        if (c > 0) line.resize(line.size() + 3, ' ');
        line += output[c * rows + r];
        // The last column stays unpadded, since trailing spaces would count towards the width
        // tested below.
        if (c + 1 < columns) line.resize(line.size() + width - output[c * rows + r].size(), ' ');
      }
    }
    const bool fits = std::ranges::all_of(
        packed, [](const std::string& line) { return line.size() <= kPackedWidth; });
    // One word a row is the narrowest layout there is, so the loop must end there even if a word
    // alone exceeds kPackedWidth.
    if (fits || rows == output.size()) break;
  }
  std::string& last = packed.back();
  const std::string note = "(one a line)";
  // The note may reach past the packed width, up to 66 + 12 = 78 characters: a last row of 63
  // still takes it (63 + 3 + 12), one of 64 sends it to a line of its own.
  if (last.size() + 3 + note.size() <= kPackedWidth + 12) {
    last += "   " + note;
  } else {
    packed.push_back(note);
  }
  packed.insert(packed.begin(), lines.front());
  return packed;
}

std::vector<std::string> ShownLines(const TSearchExample& example) {
  std::vector<std::string> lines = PlainLines(example);
  return lines.size() - 1 > kPlainLines ? Packed(lines) : lines;
}

// True when each line leaves two spaces before the second column, so up to 30 characters.
// ExampleLines depends on this: its kLeftColumn - line.size() is unsigned and would wrap for a
// line longer than 32.
bool FitsLeft(const std::vector<std::string>& lines) {
  return std::ranges::all_of(
      lines, [](const std::string& line) { return line.size() + 2 <= kLeftColumn; });
}

// The examples as --help shows them, each line without its indent.
std::vector<std::string> ExampleLines(std::span<const TSearchExample> examples) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const std::vector<std::string> left = ShownLines(examples[i]);
    // Only neighbours pair up, and the right one must be short enough to stay unpacked. Of three
    // short examples the third stands alone.
    const bool pair = i + 1 < examples.size() && FitsLeft(left) &&
                      PlainLines(examples[i + 1]).size() - 1 <= kPlainLines;
    if (!pair) {
      lines.insert(lines.end(), left.begin(), left.end());
      continue;
    }
    // The increment uses up the partner; without it the next round would print that example again.
    const std::vector<std::string> right = ShownLines(examples[++i]);
    for (std::size_t k = 0; k < std::max(left.size(), right.size()); ++k) {
      std::string line = k < left.size() ? left[k] : "";
      // Once the left example has run out, `line` is empty and gets all 32 spaces. Once the right
      // one has, nothing is added.
      if (k < right.size()) line += std::string(kLeftColumn - line.size(), ' ') + right[k];
      lines.push_back(line);
    }
  }
  return lines;
}

// `text` with each line after the first indented by `indent`.
std::string Indented(std::string_view text, std::string_view indent) {
  std::string indented;
  for (const char c : text) {
    indented += c;
    if (c == '\n') indented += indent;
  }
  return indented;
}

// `text` with scdoc's markup characters escaped.
std::string ManualEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '*' || c == '_' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string Bold(std::string_view text, bool manual) {
  return manual ? "*" + std::string(text) + "*" : std::string(text);
}
std::string Placeholder(std::string_view text, bool manual) {
  return manual ? "_" + std::string(text) + "_" : std::string(text);
}

// How an option is given: "--min N", "--reuse" (in scdoc markup).
std::string OptionUse(const TFieldSpec& field, bool manual) {
  std::string use = Bold("--" + std::string(field.id), manual);
  // A short name replaces the long one here, which keeps the synopsis brief; OptionsSection gives
  // both.
  if (!field.shortName.empty()) use = Bold("-" + std::string(field.shortName), manual);
  if (field.kind != TFieldKind::Flag) use += " " + Placeholder(field.label, manual);
  return use;
}

// Brackets mark an argument that may be left out: a repeatable WORD with fromList set gives
// "WORD... | -" if required, else "[WORD... | -]".
std::string ArgumentUse(const TFieldSpec& field, bool manual) {
  std::string use = Placeholder(field.label, manual);
  if (field.repeat != TFieldRepeat::Once) use += "...";
  if (field.fromList) use += " | " + Bold("-", manual);
  return field.required ? use : "[" + use + "]";
}

std::string CommandsSection() {
  std::string text;
  for (const TSearchSpec* command : AllCommands()) {
    text += "*" + std::string(command->name) + "* " + Synopsis(*command, true) + "\n\t" +
            Indented(command->manual, "\t") + "\n\n";
  }
  return text;
}

// An option shared by several commands gets an entry for each, told apart by the command's name in
// brackets.
std::string OptionsSection() {
  std::string text;
  for (const TSearchSpec* command : AllCommands()) {
    for (const TFieldSpec& field : command->fields) {
      if (field.argument) continue;
      const std::string_view about = field.manual.empty() ? field.help : field.manual;
      std::string sentence(about);
      std::replace(sentence.begin(), sentence.end(), '\n', ' ');
      if (!sentence.ends_with('.')) sentence += '.';
      const std::string both =
          field.shortName.empty() ? "" : "*-" + std::string(field.shortName) + "*, ";
      text += both + "*--" + std::string(field.id) + "*" +
              (field.kind == TFieldKind::Flag ? "" : " _" + std::string(field.label) + "_") +
              "\n\t(*" + std::string(command->name) + "*) " + Indented(sentence, "\t") + "\n\n";
    }
  }
  return text;
}

std::string ExamplesSection() {
  std::string text;
  for (const TSearchSpec* command : AllCommands()) {
    for (const TSearchExample& example : command->examples) {
      text += std::string(example.what) + "\n\n\tquorvel-cli " + ManualEscaped(example.arguments) +
              "\n\n";
      if (example.output.empty()) continue;
      text += "\t";
      for (std::size_t i = 0; i < example.output.size(); ++i) {
        // scdoc runs adjoining lines together, so "++" forces a break after each output line; the
        // last gets a blank line, which ends the paragraph.
        text +=
            ManualEscaped(example.output[i]) + (i + 1 < example.output.size() ? "++\n" : "\n\n");
      }
    }
  }
  return text;
}

std::string SynopsisSection() {
  std::string text;
  for (const TSearchSpec* command : AllCommands()) {
    text +=
        "*quorvel-cli* *" + std::string(command->name) + "* " + Synopsis(*command, true) + "\n\n";
  }
  return text;
}

}  // namespace

// The pointers lead into the two tables and must not outlive them.
std::vector<const TSearchSpec*> AllCommands() {
  std::vector<const TSearchSpec*> commands;
  for (const TSearchSpec& search : Searches()) commands.push_back(&search);
  for (const TFileCommand& file : FileCommands()) {
    const auto after = std::ranges::find_if(
        commands, [&](const TSearchSpec* command) { return command->name == file.after; });
    // An `after` that names no listed command appends. Commands inserted earlier are searched too,
    // so one file command can follow another. If A and then B both name X, the order becomes X, B,
    // A.
    commands.insert(after == commands.end() ? after : after + 1, &file.text);
  }
  return commands;
}

std::string CommandHelp(const TSearchSpec& command) {
  std::string help = Indented(command.summary, "  ");
  for (const std::string& line : ExampleLines(command.examples)) help += "\n    " + line;
  return help;
}

std::string Synopsis(const TSearchSpec& command, bool manual) {
  std::vector<std::string> parts;
  if (command.run != nullptr) {
    parts.push_back("[" + Bold("-d", manual) + " " + Placeholder("FILE", manual) + "]");
  }
  // Two passes over the fields put options before arguments, whatever their order in the table.
  for (const TFieldSpec& field : command.fields) {
    if (field.argument) continue;
    std::string use = "[" + OptionUse(field, manual) + "]";
    if (field.repeat == TFieldRepeat::Collect) use += "...";
    parts.push_back(use);
  }
  for (const TFieldSpec& field : command.fields) {
    if (field.argument) parts.push_back(ArgumentUse(field, manual));
  }
  std::string synopsis;
  for (const std::string& part : parts) synopsis += (synopsis.empty() ? "" : " ") + part;
  return synopsis;
}

std::string ReadmeSynopsis() {
  std::string text;
  for (const TSearchSpec* command : AllCommands()) {
    std::string line =
        "quorvel-cli " + std::string(command->name) + " " + Synopsis(*command, false);
    // The '#' stands at column 58 or two spaces after a longer line: 50 characters are padded to
    // 58, but 57 to 59.
    line.resize(std::max(line.size() + 2, std::size_t{58}), ' ');
    text += line + "# " + std::string(command->title) + "\n";
  }
  return text;
}

std::string ManualPage(std::string_view page) {
  const std::pair<std::string_view, std::string> sections[] = {
      {"@SYNOPSIS@\n", SynopsisSection()},
      {"@COMMANDS@\n", CommandsSection()},
      {"@OPTIONS@\n", OptionsSection()},
      {"@EXAMPLES@\n", ExamplesSection()},
  };
  std::string text(page);
  // A mark includes its line break, so its whole line goes. Only the first occurrence is replaced,
  // and an absent mark is passed over. Text already put in is searched again, so a section must
  // not contain a later mark.
  for (const auto& [mark, section] : sections) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), section);
  }
  return text;
}

}  // namespace quorvel::cli
