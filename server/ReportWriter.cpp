/*
 * Lets many request threads store scores through one writer thread. Write puts a pointer to a job
 * on the caller's stack into the queue and waits. Run takes up to kMaxBatch jobs, commits them in
 * one store call, marks each job done and wakes all waiters, then sometimes prunes used tokens.
 * Stop sets the flag and joins; Run ends only when the queue is empty.
 */
#include "ReportWriter.h"
#include <vector>

namespace scores {

// thread_ is the last member, so Run starts only after every field it reads has been set.
ReportWriter::ReportWriter(ScoreStore& store, std::function<void(const std::string&)> log,
                           std::function<int64_t()> now)
    : store_(store), log_(std::move(log)), now_(std::move(now)), thread_([this] { Run(); }) {}

// Stopping here answers every job already queued before the members are destroyed.
ReportWriter::~ReportWriter() { Stop(); }

ReportWriter::TResult ReportWriter::Write(TNewScore score) {
    TJob job{std::move(score)};
    std::unique_lock lock(mutex_);
    if (stopping_) return TResult::Stopped;
    // The queue holds a pointer into this frame, and the frame stays alive until Run sets done.
    queue_.push_back(&job);
    work_.notify_one();
    // Each waiter checks its own done flag, which is why Run wakes all of them.
    finished_.wait(lock, [&] { return job.done; });
    return job.result;
}

void ReportWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    // When Stop runs twice, once directly and once from the destructor, the thread is joined only
    // the first time.
    if (thread_.joinable()) thread_.join();
}

void ReportWriter::Run() {
    std::vector<TJob*> batch;
    std::vector<TNewScore> scores;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // When stopping is set but jobs are still queued, the loop goes on until they are
            // answered.
            if (queue_.empty()) return; // stopping, and everything handed in is answered
            batch.clear();
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        scores.clear();
        for (TJob* job : batch) scores.push_back(job->score);
        // Failed is the default, so an exception from Commit answers the whole batch as failed.
        std::vector<TResult> results(batch.size(), TResult::Failed);
        try {
            // Commit runs without the lock, so new Writes can queue up for the next batch while it
            // runs.
            const auto outcomes = store_.Commit(scores);
            for (size_t i = 0; i < batch.size(); ++i)
                results[i] =
                    outcomes[i] == TStoreOutcome::Stored ? TResult::Stored : TResult::TokenUsed;
        } catch (const std::exception& e) {
            log_(std::string("storing ") + std::to_string(batch.size()) +
                 " reports failed: " + e.what());
        }
        {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i < batch.size(); ++i) {
                batch[i]->result = results[i];
                batch[i]->done = true;
            }
        }
        finished_.notify_all();

        // Used tokens are kept a while past their expiry (for servers whose clocks differ a
        // little), then forgotten: an expired token is refused without them.
        const int64_t now = now_();
        // lastPrune_ starts at 0, so the first batch prunes. After that, pruning happens at most
        // once every 60 units of now_. Tokens that expired more than 3600 units earlier are
        // deleted.
        if (now - lastPrune_ >= 60) {
            lastPrune_ = now;
            try {
                store_.ForgetTokensBefore(now - 3600);
            } catch (const std::exception& e) {
                log_(std::string("forgetting used tokens failed: ") + e.what());
            }
        }
    }
}

} // namespace scores
