#pragma once
#include "ScoreStore.h"
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace scores {

// Group commit: request threads hand in scores and wait; one writer thread stores everything
// waiting in one transaction (one disk sync) and answers them all. Many clients at once then
// cost one sync per batch instead of one each.
class ReportWriter {
public:
    enum class TResult { Stored, TokenUsed, Failed, Stopped };

    // log receives one line per failed transaction.
    ReportWriter(ScoreStore& store, std::function<void(const std::string&)> log,
                 std::function<int64_t()> now);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Blocks until the score is durable or refused.
    TResult Write(TNewScore score);
    // Stores what was handed in, then stops; later writes get Stopped.
    void Stop();

private:
    struct TJob {
        TNewScore score;
        TResult result = TResult::Failed;
        bool done = false;
    };
    static constexpr size_t kMaxBatch = 512;

    void Run();

    ScoreStore& store_;
    std::function<void(const std::string&)> log_;
    std::function<int64_t()> now_;
    std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<TJob*> queue_;
    bool stopping_ = false;
    int64_t lastPrune_ = 0;
    std::thread thread_;
};

} // namespace scores
