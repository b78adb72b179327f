/*
 * Runs searches one at a time on a worker thread and brings their answers back to the runner's
 * thread through queued signals. Start gives each search a number and its own cancel flag, then
 * queues Run on the worker. Run feeds RunQuery's lines into a sink that sends them off in batches,
 * and the end signal carries whatever is left. The runner drops batches and ends whose number is
 * not the current one, so late signals of an older search do not reach the window.
 */
#include "finder/search_runner.h"

#include <chrono>
#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace quorvel::finder {
namespace {

using TClock = std::chrono::steady_clock;

// Collects a search's answers into batches and sends each once it holds
// enough lines or has waited long enough: the window then takes a few
// batches a second however fast the answers come, and sees the first ones
// soon however slowly.
class TBatchingSink final : public TLineSink {
 public:
  static constexpr std::size_t kBatchLines = 16384;
  static constexpr auto kBatchWait = std::chrono::milliseconds(30);

  TBatchingSink(std::uint64_t number, const std::atomic<bool>& cancel,
                std::function<void(std::uint64_t, TBatchPointer)> send)
      : number_(number), cancel_(cancel), send_(std::move(send)), sent_(TClock::now()) {}

  bool Add(std::string_view line, bool marked) override {
    if (cancel_.load(std::memory_order_relaxed)) return false;
    // `held_` counts the bytes of the whole search and is not reset when a batch goes out.
    if (held_ + line.size() > TSearchRunner::kLargestAnswer) {
      full_ = true;
      return false;
    }
    held_ += line.size();
    batch_->Add(line, marked);
    // The clock is read only at every 512th line, which keeps its cost out of most calls.
    if (batch_->size() >= kBatchLines ||
        (batch_->size() % 512 == 0 && TClock::now() - sent_ >= kBatchWait)) {
      Send();
    }
    return true;
  }

  bool Cancelled() const override { return cancel_.load(std::memory_order_relaxed); }
  bool Waiting() override {
    // Sends a part-filled batch while no new lines come, which Add alone would hold back until its
    // next one.
    if (!batch_->empty() && TClock::now() - sent_ >= kBatchWait) Send();
    return !Cancelled();
  }

  // The lines not sent yet.
  TBatchPointer Rest() { return std::exchange(batch_, std::make_shared<TAnswerBatch>()); }
  bool Full() const { return full_; }

 private:
  void Send() {
    send_(number_, Rest());
    sent_ = TClock::now();
  }

  std::uint64_t number_;
  // A reference only: the shared pointer that Run holds keeps the flag alive as long as the sink.
  const std::atomic<bool>& cancel_;
  std::function<void(std::uint64_t, TBatchPointer)> send_;
  std::shared_ptr<TAnswerBatch> batch_ = std::make_shared<TAnswerBatch>();
  std::size_t held_ = 0;
  bool full_ = false;
  TClock::time_point sent_;
};

}  // namespace

TSearchRunner::TSearchRunner(QObject* parent)
    : QObject(parent),
      cancel_(std::make_shared<std::atomic<bool>>(false)),
      newest_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
  // Queued connections need these types registered to carry them between threads.
  qRegisterMetaType<TBatchPointer>();
  qRegisterMetaType<TSearchEnd>();
  worker_ = new TSearchWorker(newest_);
  worker_->moveToThread(&thread_);
  connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(worker_, &TSearchWorker::Batch, this, &TSearchRunner::OnBatch, Qt::QueuedConnection);
  connect(worker_, &TSearchWorker::End, this, &TSearchRunner::OnEnd, Qt::QueuedConnection);
  thread_.setObjectName(QStringLiteral("quorvel-finder search"));
  thread_.start();
}

TSearchRunner::~TSearchRunner() {
  // The flag comes first: quit takes effect only once Run has returned to the thread's event loop,
  // and wait blocks until then.
  cancel_->store(true);
  thread_.quit();
  thread_.wait();
}

std::uint64_t TSearchRunner::Start(std::shared_ptr<const TFinderStore> store, TFinderQuery query) {
  cancel_->store(true);
  // A new flag for each search; resetting the old one would set the cancelled search going again.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  const std::uint64_t number = ++current_;
  newest_->store(number);
  running_ = true;
  QMetaObject::invokeMethod(
      worker_,
      [worker = worker_, number, store = std::move(store), query = std::move(query),
       cancel = cancel_]() mutable {
        worker->Run(number, std::move(store), std::move(query), std::move(cancel));
      },
      Qt::QueuedConnection);
  return number;
}

// The number stays current, so the search's end still arrives and clears `running_`.
void TSearchRunner::Cancel() { cancel_->store(true); }

void TSearchRunner::Forget() {
  cancel_->store(true);
  // Raising the number makes the end of the running search stale, so Finished is not emitted for
  // it and `running_` has to be cleared here.
  newest_->store(++current_);
  running_ = false;
}

void TSearchRunner::OnBatch(std::uint64_t number, const TBatchPointer& batch) {
  if (number == current_) emit BatchReady(batch);
}

void TSearchRunner::OnEnd(std::uint64_t number, const TBatchPointer& last, const TSearchEnd& end) {
  if (number != current_) return;
  running_ = false;
  emit Finished(last, end);
}

void TSearchWorker::Run(std::uint64_t number, std::shared_ptr<const TFinderStore> store,
                        TFinderQuery query, std::shared_ptr<std::atomic<bool>> cancel) {
  // Keystrokes queue searches faster than some run: only the newest is worth running.
  if (number != newest_->load() || cancel->load()) {
    emit End(number, std::make_shared<TAnswerBatch>(), {TSearchEnd::TKind::Cancelled, {}});
    return;
  }
  TBatchingSink sink(number, *cancel,
                     [this](std::uint64_t n, TBatchPointer batch) { emit Batch(n, batch); });
  TSearchEnd end;
  try {
    end.note = RunQuery(*store, query, sink);
    // Tested before Full, so a search that was both cancelled and full ends as cancelled.
    if (cancel->load()) {
      end.kind = TSearchEnd::TKind::Cancelled;
    } else if (sink.Full()) {
      end.kind = TSearchEnd::TKind::Full;
    }
  } catch (const std::bad_alloc&) {
    // Exceptions are turned into an end here because they must not escape into the event loop.
    // Lines collected before the failure still go out below.
    end = {TSearchEnd::TKind::Failed, "out of memory"};
  } catch (const std::exception& error) {
    end = {TSearchEnd::TKind::Failed, error.what()};
  }
  emit End(number, sink.Rest(), end);
}

}  // namespace quorvel::finder
