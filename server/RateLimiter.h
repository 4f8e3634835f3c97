#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

// A token bucket per client address: `burst` requests at once, refilled at `perMinute`.
// perMinute 0 turns the limit off (a benchmark on loopback, a server behind a proxy that
// limits by itself).
class RateLimiter {
public:
    RateLimiter(int perMinute, int burst) : perMinute_(perMinute), burst_(burst) {}

    // Takes one request from the address's bucket; false when it is empty.
    bool Allow(const std::string& address, int64_t nowMs);

private:
    struct TBucket {
        double tokens = 0;
        int64_t lastMs = 0;
    };
    static constexpr size_t kMaxAddresses = 100000;

    int perMinute_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, TBucket> buckets_;
};

} // namespace scores
