/*
 * Limits requests per client address with one token bucket each, all kept in one map under one
 * mutex. Each call first refills the address's bucket for the time passed since it was last
 * touched, then takes one token if at least one is there.
 */
#include "RateLimiter.h"
#include <algorithm>
#include <iterator>

namespace scores {

bool RateLimiter::Allow(const std::string& address, int64_t nowMs) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    auto refill = [&](TBucket& b) {
        // The refill is the elapsed milliseconds times the rate per millisecond, capped at burst.
        // At 60 a minute, 1500 ms adds 1.5 tokens.
        b.tokens = std::min<double>(burst_, b.tokens + (nowMs - b.lastMs) * perMinute_ / 60000.0);
        b.lastMs = nowMs;
    };
    if (buckets_.size() >= kMaxAddresses) {
        // Many addresses at once: forget those whose bucket is full again, they lose nothing.
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            refill(it->second);
            it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
        }
        // When nearly every bucket is still in use, all of them are dropped, and every address
        // starts again with a full burst.
        if (buckets_.size() >= kMaxAddresses) buckets_.clear();
    }
    auto [it, added] = buckets_.try_emplace(address);
    TBucket& bucket = it->second;
    if (added) {
        bucket.tokens = burst_;
        bucket.lastMs = nowMs;
    }
    refill(bucket);
    // A refused request takes nothing, so its bucket keeps filling.
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

} // namespace scores
