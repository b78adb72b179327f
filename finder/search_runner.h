// Runs the finder's searches on a worker thread, off the window's thread.
// Each search reads the const word store and polls a cancel flag through its
// sink; the answers cross to the window's thread in batches, through queued
// signals, never one signal per word. Every search has a number, and only
// the newest counts: a batch or an end of an older search is dropped here,
// so the window never shows an answer older than its query.
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "finder/answer_list.h"
#include "finder/finder_query.h"
#include "finder/finder_store.h"

namespace quorvel::finder {

// How a search ended.
struct TSearchEnd {
  enum class TKind { Done, Cancelled, Full, Failed };
  TKind kind = TKind::Done;
  // RunQuery's line in place of the count, or the error of a failed search.
  std::optional<std::string> note;
};

using TBatchPointer = std::shared_ptr<const TAnswerBatch>;

class TSearchWorker;

class TSearchRunner final : public QObject {
  Q_OBJECT

 public:
  // The most text the answers of one search may hold; a search that gives
  // more stops there (TSearchEnd::Full).
  static constexpr std::size_t kLargestAnswer = std::size_t{256} << 20;

  explicit TSearchRunner(QObject* parent = nullptr);
  ~TSearchRunner() override;  // cancels the search and waits for the thread

  // Cancels the running search, if any, and starts `query` over `store`,
  // which the search shares until it ends. Returns the search's number.
  std::uint64_t Start(std::shared_ptr<const TFinderStore> store, TFinderQuery query);
  // Cancels the running search; its end still comes, as Cancelled.
  void Cancel();
  // Cancels the running search and drops whatever it still sends.
  void Forget();
  // The newest search's number (0 before the first).
  std::uint64_t Current() const { return current_; }
  // Whether the newest search has not ended yet.
  bool Running() const { return running_; }

 signals:
  // Answers of the newest search, in order.
  void BatchReady(quorvel::finder::TBatchPointer batch);
  // The newest search ended; `last` holds its last answers (maybe none).
  void Finished(quorvel::finder::TBatchPointer last, quorvel::finder::TSearchEnd end);

 private:
  void OnBatch(std::uint64_t number, const TBatchPointer& batch);
  void OnEnd(std::uint64_t number, const TBatchPointer& last, const TSearchEnd& end);

  QThread thread_;
  TSearchWorker* worker_;
  std::uint64_t current_ = 0;
  bool running_ = false;
  // The cancel flag of the newest search.
  std::shared_ptr<std::atomic<bool>> cancel_;
  // The newest search's number, which a search that has not begun yet
  // compares with its own and skips when it is older.
  std::shared_ptr<std::atomic<std::uint64_t>> newest_;

  friend class TSearchWorker;
};

// The object on the worker thread that runs the searches, one at a time.
class TSearchWorker final : public QObject {
  Q_OBJECT

 public:
  TSearchWorker(std::shared_ptr<std::atomic<std::uint64_t>> newest) : newest_(std::move(newest)) {}

  void Run(std::uint64_t number, std::shared_ptr<const TFinderStore> store, TFinderQuery query,
           std::shared_ptr<std::atomic<bool>> cancel);

 signals:
  void Batch(std::uint64_t number, quorvel::finder::TBatchPointer batch);
  void End(std::uint64_t number, quorvel::finder::TBatchPointer last,
           quorvel::finder::TSearchEnd end);

 private:
  std::shared_ptr<std::atomic<std::uint64_t>> newest_;
};

}  // namespace quorvel::finder

Q_DECLARE_METATYPE(quorvel::finder::TBatchPointer)
Q_DECLARE_METATYPE(quorvel::finder::TSearchEnd)
