/*
 * Checks archives on one worker thread while the main thread runs queued steps, one per Tick. The
 * worker keeps the first failing record under the lock and counts the bytes it has checked. It
 * sets the done flag however it exits, so Done, Failure and Finish can follow its progress.
 */
#include "shell/StartupLoader.h"
#include "engine/GfxDb.h"

TStartupLoader::~TStartupLoader() {
    // Set before the join so the worker stops at its next record instead of reading the rest.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void TStartupLoader::StartCheck(std::vector<std::pair<std::string, const TResDb*>> archives) {
    // A second call is ignored while the first thread is still joinable.
    if (worker_.joinable()) return;
    checkDone_ = false;
    worker_ = std::thread([this, archives = std::move(archives)]() mutable { Check(std::move(archives)); });
}

void TStartupLoader::Check(std::vector<std::pair<std::string, const TResDb*>> archives) {
    struct TDone {
        std::atomic<bool>& done;
        // Runs on every exit, whether after the last record or after the first failure.
        ~TDone() { done = true; }
    } done{checkDone_};
    for (const auto& [file, db] : archives) {
        for (int i = 0; i < db->RecordCount() && !stop_; ++i) {
            TRecordData data;
            TRecordError error = TRecordError::None;
            if (!db->ReadRecord(i, data, &error)) {
                std::lock_guard lock(failureLock_);
                failure_ = file + ", record \"" + db->RecordKey(i) + "\": " + RecordErrorText(error);
                return;
            }
            checkedBytes_ += data.size;
        }
    }
}

void TStartupLoader::Tick() {
    if (next_ < steps_.size()) steps_[next_++]();
}

void TStartupLoader::Finish() {
    while (next_ < steps_.size()) Tick();
    if (worker_.joinable()) worker_.join();
}

std::string TStartupLoader::Failure() const {
    std::lock_guard lock(failureLock_);
    return failure_;
}
