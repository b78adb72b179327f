// The finder's targets, measured on the real window on Qt's offscreen
// platform over Full.Dic: keystroke to the answer shown over 200 typed
// queries, the longest stall of the event loop while the 2,240,517 phrases
// of 'christmas eve' stream in, how soon the loop is free after Escape or a
// new keystroke during that listing, and the memory those lines take; and
// the same keystrokes over the common words alone.
//
//   quorvel_bench_finder [Full.Dic]   (QT_QPA_PLATFORM=offscreen is set unless given)

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "dictionary/UDict.h"
#include "engine/word_store.h"
#include "finder/finder_store.h"
#include "finder/finder_window.h"

namespace {

using quorvel::finder::TFinderMode;
using quorvel::finder::TFinderWindow;

double Milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// Runs the event loop until the window has shown the answer to its query,
// then lets it paint.
void AwaitAnswer(bool& shown) {
  while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

struct TTyped {
  TFinderMode mode;
  std::string text;
};

// 200 queries a user might type, drawn from the dictionary's own words.
std::vector<TTyped> Queries(const quorvel::TWordStore& store) {
  std::vector<std::string> words;
  store.Scan({'a', 'z', 4, 9}, [&](std::string_view word) { words.emplace_back(word); });
  std::mt19937 random(27);
  const auto pick = [&] { return words[random() % words.size()]; };
  std::vector<TTyped> queries;
  for (int i = 0; i < 29; ++i) queries.push_back({TFinderMode::Variants, pick()});
  for (int i = 0; i < 29; ++i) {
    std::string pattern = pick();
    pattern[random() % pattern.size()] = '?';
    pattern[random() % pattern.size()] = i % 3 == 0 ? '@' : '?';
    if (i % 5 == 0) pattern = pattern.substr(0, 3) + "*";
    queries.push_back({TFinderMode::Pattern, pattern});
  }
  for (int i = 0; i < 29; ++i) {
    std::string letters = pick();
    std::shuffle(letters.begin(), letters.end(), random);
    queries.push_back({TFinderMode::Anagram, letters});
  }
  for (int i = 0; i < 29; ++i) {
    std::string letters = pick().substr(0, 7);
    if (i % 2 == 0) letters.back() = '?';
    queries.push_back({TFinderMode::Rack, letters});
  }
  for (int i = 0; i < 28; ++i) {
    std::string letters = pick();
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    std::shuffle(letters.begin(), letters.end(), random);
    queries.push_back({TFinderMode::SpellingBee, letters.substr(0, 7)});
  }
  for (int i = 0; i < 28; ++i) {
    const std::string from = pick();
    std::string to = pick();
    while (to.size() != from.size()) to = pick();
    queries.push_back({TFinderMode::Ladder, from + " " + to});
  }
  const char* ranges[] = {"q 7", "a-c 3-5", "z", "x 4-", "m 12", "b-d 6"};
  for (int i = 0; i < 28; ++i) queries.push_back({TFinderMode::Words, ranges[i % 6]});
  return queries;
}

void Report(const char* what, std::vector<double> times, double medianTarget, double worstTarget) {
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  const double worst = times.back();
  std::printf("%-28s %5zu keystrokes: median %6.2f ms, 99%% %6.2f ms, worst %6.2f ms%s\n", what,
              times.size(), median, times[times.size() * 99 / 100], worst,
              medianTarget > 0
                  ? (median <= medianTarget && worst <= worstTarget ? "  met" : "  MISSED")
                  : "");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string file = argc > 1 ? argv[1] : "build/bin/Full.Dic";
  QApplication application(argc, argv);
  quorvel::WordDic = quorvel::CreateDicWithoutConfiguration();
  TFinderWindow window(file, "");
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  bool shown = false;
  QObject::connect(&window, &TFinderWindow::AnswerShown, [&] { shown = true; });
  const auto clear = [&] {
    if (window.QueryEdit->text().isEmpty()) return;
    window.QueryEdit->selectAll();
    shown = false;
    QTest::keyClick(window.QueryEdit, Qt::Key_Backspace);
    AwaitAnswer(shown);
  };
  const auto type = [&](const QString& text) {
    clear();
    for (const QChar c : text) {
      shown = false;
      QTest::keyClicks(window.QueryEdit, QString(c));
      AwaitAnswer(shown);
    }
  };

  // The index of the words' classes, made on the first row shown: on the
  // window's thread, once per list.
  {
    const quorvel::finder::TFinderStore fresh(quorvel::WordDic->SharedStore());
    QElapsedTimer timer;
    timer.start();
    const auto wordClass = fresh.ClassOfLine("LISTEN");
    std::printf("the classes' index of %zu words, made once: %.1f ms (LISTEN is class %d)\n",
                fresh.Store().size(), Milliseconds(timer), wordClass ? *wordClass : 0);
  }

  // Memory first, in a fresh heap: all the phrases of 'christmas eve'.
  window.SetMode(TFinderMode::Phrases);
  type(QString());
  malloc_trim(0);
  const long before = ResidentBytes();
  type(QStringLiteral("christmas eve"));
  malloc_trim(0);
  const long after = ResidentBytes();
  const std::size_t lines = window.Model().Answers().size();
  std::size_t text = 0;
  for (std::size_t row = 0; row < lines; ++row) text += window.Model().Answers().Line(row).size();
  // The bytes of their text as quorvel-cli prints it: each line with its line end.
  const double textBytes = static_cast<double>(text + lines);
  std::printf(
      "christmas eve: %zu lines, %.1f MB of text; resident growth %.1f MB (%.2fx), the "
      "list's own %.1f MB (%.2fx); target at most 2x: %s\n",
      lines, textBytes / 1e6, (after - before) / 1e6, (after - before) / textBytes,
      window.Model().Answers().Bytes() / 1e6, window.Model().Answers().Bytes() / textBytes,
      after - before <= 2 * textBytes ? "met" : "MISSED");
  type(QString());

  // Keystroke to the answer shown, over every word and then over the common
  // words alone (up to class 4, as the finder starts).
  const quorvel::TWordStore store = quorvel::WordDic->Store();
  const auto keystrokes = [&](std::vector<std::vector<double>>* byMode) {
    std::vector<double> all;
    for (const TTyped& query : Queries(store)) {
      window.SetMode(query.mode);
      clear();
      for (const char c : query.text) {
        QElapsedTimer timer;
        timer.start();
        shown = false;
        QTest::keyClicks(window.QueryEdit, QString(QChar::fromLatin1(c)));
        AwaitAnswer(shown);
        const double ms = Milliseconds(timer);
        all.push_back(ms);
        if (byMode) (*byMode)[static_cast<std::size_t>(query.mode)].push_back(ms);
      }
    }
    return all;
  };
  std::vector<std::vector<double>> byMode(quorvel::finder::kModeCount);
  const std::vector<double> all = keystrokes(&byMode);
  for (std::size_t mode = 0; mode < byMode.size(); ++mode) {
    if (!byMode[mode].empty()) {
      Report(quorvel::finder::ModeTitle(static_cast<TFinderMode>(mode)).c_str(), byMode[mode], 0,
             0);
    }
  }
  Report("modes 1-5, 7, 8 (200 queries)", all, 15, 50);
  for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
    if (box->accessibleName() == QStringLiteral("Common words only") && box->isEnabled()) {
      clear();
      box->setChecked(true);
      Report("the same, common words only", keystrokes(nullptr), 15, 50);
      box->setChecked(false);
    }
  }

  // The event loop while the phrases stream in: a timer that fires whenever
  // the loop is free records the longest gap between its firings.
  window.SetMode(TFinderMode::Phrases);
  type(QString());
  const auto longestStall = [&](const std::function<void()>& during) {
    double longest = 0;
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      longest = std::max(longest, Milliseconds(gap));
      gap.restart();
    });
    clear();
    shown = false;
    window.QueryEdit->setText(QStringLiteral("christmas eve"));
    gap.start();
    tick.start();
    during();
    while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    return longest;
  };
  double worstStall = 0;
  for (int run = 0; run < 5; ++run) worstStall = std::max(worstStall, longestStall([] {}));
  std::printf(
      "longest stall while 'christmas eve' streams in (5 runs): %.2f ms; target at most "
      "50 ms: %s\n",
      worstStall, worstStall <= 50 ? "met" : "MISSED");

  // Escape, and a new keystroke, during the listing: from the key until the
  // loop has nothing left to do.
  for (const bool escape : {true, false}) {
    double worst = 0;
    for (int run = 0; run < 10; ++run) {
      clear();
      shown = false;
      window.QueryEdit->setText(QStringLiteral("christmas eve"));
      // Well into the listing: a quarter of a million lines in.
      while (window.Model().Answers().size() < 250000 && !shown) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
      if (shown) continue;
      QElapsedTimer timer;
      timer.start();
      if (escape) {
        QTest::keyClick(window.QueryEdit, Qt::Key_Escape);
      } else {
        QTest::keyClick(window.QueryEdit, Qt::Key_S);
      }
      QCoreApplication::processEvents();
      worst = std::max(worst, Milliseconds(timer));
      while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::printf(
        "%s during the listing until the loop is free (10 runs): worst %.2f ms; target "
        "at most 50 ms: %s\n",
        escape ? "Escape" : "a new keystroke", worst, worst <= 50 ? "met" : "MISSED");
  }
  quorvel::WordDic.reset();
  return 0;
}
