#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace scores {

// Idle database connections for the request threads: one is taken for a read and given back
// after it; a new one is opened when none is idle. A connection that failed is not given back.
template <class Connection> class ConnectionPool {
public:
    explicit ConnectionPool(std::function<std::unique_ptr<Connection>()> open)
        : open_(std::move(open)) {}

    std::unique_ptr<Connection> Take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
        }
        return open_();
    }
    void GiveBack(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        idle_.clear();
    }

private:
    std::function<std::unique_ptr<Connection>()> open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace scores
