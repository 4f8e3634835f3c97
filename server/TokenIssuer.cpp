/*
 * Issues and checks self-contained tokens made of 8 random nonce bytes, a 4-byte big-endian expiry
 * and the first 10 bytes of an HMAC-SHA256 over those 12 bytes, keyed with the database secret,
 * all written as 44 lower-case hex digits. Issue builds the data and appends Sign's MAC. Check
 * reverses this: it answers Unknown for a token of the wrong length, one that is not lower-case
 * hex or one whose MAC differs, then reads the expiry and compares it with the caller's clock.
 */
#include "TokenIssuer.h"
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace scores {

namespace {

constexpr size_t kNonceBytes = 8, kExpiryBytes = 4, kMacBytes = 10;
constexpr size_t kDataBytes = kNonceBytes + kExpiryBytes;
// 2 * (12 + 10) = 44 hex digits, the exact length Check demands before decoding anything.
constexpr size_t kTokenDigits = 2 * (kDataBytes + kMacBytes);

std::string RandomBytes(size_t n) {
    std::string bytes(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(n)) != 1)
        throw std::runtime_error("no random bytes from the system");
    return bytes;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char ch : bytes) {
        hex += kDigits[static_cast<unsigned char>(ch) >> 4];
        hex += kDigits[static_cast<unsigned char>(ch) & 15];
    }
    return hex;
}

std::optional<std::string> Unhex(std::string_view hex) {
    auto value = [](char ch) {
        // Only lower-case hex is accepted, so an upper-case digit makes Unhex fail and Check
        // answer Unknown.
        return ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    };
    std::string bytes;
    // A trailing odd digit is skipped; Check's length test keeps that case from reaching here.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = value(hex[i]), low = value(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += char(high * 16 + low);
    }
    return bytes;
}

} // namespace

std::string NewTokenSecret() { return RandomBytes(32); }

std::string TokenIssuer::Sign(std::string_view data) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret_.data(), int(secret_.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &length);
    // Keeps only the first kMacBytes of the 32-byte SHA-256 MAC.
    return std::string(reinterpret_cast<const char*>(mac), kMacBytes);
}

std::string TokenIssuer::Issue(int64_t now) const {
    std::string data = RandomBytes(kNonceBytes);
    const auto expires = uint32_t(now + lifetime_);
    // The expiry goes most significant byte first, so 0x01020304 becomes bytes 01 02 03 04; Check
    // rebuilds it in the same order.
    for (int shift = 24; shift >= 0; shift -= 8) data += char((expires >> shift) & 0xFF);
    return Hex(data + Sign(data));
}

TokenIssuer::TVerdict TokenIssuer::Check(std::string_view token, int64_t now, TChecked& out) const {
    if (token.size() != kTokenDigits) return TVerdict::Unknown;
    const auto bytes = Unhex(token);
    if (!bytes) return TVerdict::Unknown;
    const std::string_view data = std::string_view(*bytes).substr(0, kDataBytes);
    const std::string mac = Sign(data);
    // CRYPTO_memcmp compares all kMacBytes in a time that does not depend on where the bytes first
    // differ.
    if (CRYPTO_memcmp(mac.data(), bytes->data() + kDataBytes, kMacBytes) != 0)
        return TVerdict::Unknown;
    uint32_t expires = 0;
    for (size_t i = kNonceBytes; i < kDataBytes; ++i)
        expires = (expires << 8) | static_cast<unsigned char>(data[i]);
    // A token whose expiry equals now already counts as expired.
    if (int64_t(expires) <= now) return TVerdict::Expired;
    // The nonce is the token's own first 16 hex digits, not a re-encoding of the decoded bytes.
    out.Nonce = std::string(token.substr(0, 2 * kNonceBytes));
    out.Expires = expires;
    return TVerdict::Good;
}

} // namespace scores
