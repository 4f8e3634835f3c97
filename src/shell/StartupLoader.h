#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TResDb;

// What start-up leaves until the first frame is out: a check of every archive record on a thread
// of its own (pictures are read when first drawn, but a damaged archive must still be found before
// the menu is used), and main-thread steps such as opening the sound, taken one a frame so the
// intro keeps moving. Steps run in the order added.
class TStartupLoader {
public:
    TStartupLoader() = default;
    ~TStartupLoader();
    TStartupLoader(const TStartupLoader&) = delete;
    TStartupLoader& operator=(const TStartupLoader&) = delete;

    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Reads every record of the archives, in order, on a worker thread. The archives must stay
    // open and unchanged until Finish or destruction.
    void StartCheck(std::vector<std::pair<std::string, const TResDb*>> archives);
    // Runs the next step, if any; a frame's share of the work.
    void Tick();
    // Runs the remaining steps and waits for the check: what the menu needs is then there.
    void Finish();
    bool Done() const { return next_ >= steps_.size() && checkDone_; }
    // "Data/data.fgg, record "molek3": the record is damaged", or empty while nothing failed.
    std::string Failure() const;
    // Bytes the check has read and checked so far.
    uint64_t CheckedBytes() const { return checkedBytes_; }

private:
    void Check(std::vector<std::pair<std::string, const TResDb*>> archives);

    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> checkedBytes_{0};
    std::atomic<bool> checkDone_{true};
    mutable std::mutex failureLock_;
    std::string failure_;
};
