#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

// 32 random bytes: the key a new database signs its tokens with.
std::string NewTokenSecret();

// Tokens carry their own expiry and a random single-use part, signed with the database's key,
// so any server process on the same database can check them without a database round trip.
// That a token is used is recorded with the report it came with (ScoreStore::Commit).
class TokenIssuer {
public:
    struct TChecked {
        std::string Nonce; // the single-use part, as stored in used_tokens
        int64_t Expires = 0;
    };

    TokenIssuer(std::string secret, int64_t lifetimeSeconds)
        : secret_(std::move(secret)), lifetime_(lifetimeSeconds) {}

    // A fresh token valid until now + the lifetime: 44 lower-case hex digits.
    std::string Issue(int64_t now) const;
    // The token's nonce and expiry when it is one of ours and not expired at `now`.
    enum class TVerdict { Good, Unknown, Expired };
    TVerdict Check(std::string_view token, int64_t now, TChecked& out) const;

    int64_t Lifetime() const { return lifetime_; }

private:
    std::string Sign(std::string_view data) const;

    std::string secret_;
    int64_t lifetime_;
};

} // namespace scores
