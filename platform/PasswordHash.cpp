/*
 * Makes and checks salted PBKDF2 password hashes kept as text. Hashing draws a salt, derives the
 * hash and joins marker, count, salt and hash into one string; checking splits that text again,
 * derives from the typed password with the stored salt and count, and compares the results. Both
 * ways go through the same derivation, so a change to the digest or the sizes makes hashes already
 * stored stop matching.
 */
#include "platform/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kIterations = 100000;
// Bounds for an iteration count read back from a file. A check of the count
// this program writes takes about a quarter of a second; a stored form asking
// for more than twice that is treated as damaged, so that a hostile count
// cannot lock a login up for seconds per attempt.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 2 * kIterations;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string ToHex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 0x0F]);
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Lower case only, as ToHex writes it; an upper-case digit counts as invalid.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view text, std::size_t expectedBytes) {
    // The exact length keeps the indexing below in bounds: 16 bytes need 32 digits, no more and no
    // fewer.
    if (text.size() != expectedBytes * 2) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(expectedBytes);
    for (std::size_t i = 0; i < expectedBytes; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The digits '3' and 'f' give 3 << 4 | 15, which is 0x3F.
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return bytes;
}

// `out` must have room for kHashBytes bytes.
bool Derive(std::string_view plain, const unsigned char* salt, std::size_t saltSize, int iterations,
            unsigned char* out) {
    return PKCS5_PBKDF2_HMAC(plain.data(), static_cast<int>(plain.size()), salt, static_cast<int>(saltSize),
                             iterations, EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

// Splits "<iterations>$<salt>$<hash>" (the text after the marker).
struct ParsedHash {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

std::optional<ParsedHash> Parse(std::string_view rest) {
    const std::size_t first = rest.find('$');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t second = rest.find('$', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view iterText = rest.substr(0, first);
    ParsedHash parsed;
    const auto [end, ec] =
        std::from_chars(iterText.data(), iterText.data() + iterText.size(), parsed.iterations);
    // from_chars stops at the first non-digit, so the end check refuses "100000x"; a number too
    // large for int comes back as an error in ec.
    if (ec != std::errc() || end != iterText.data() + iterText.size() || parsed.iterations < kMinIterations ||
        parsed.iterations > kMaxIterations) {
        return std::nullopt;
    }
    auto salt = FromHex(rest.substr(first + 1, second - first - 1), kSaltBytes);
    // A third '$' would fall into this part and be refused, since it is no hex digit.
    auto hash = FromHex(rest.substr(second + 1), kHashBytes);
    if (!salt || !hash) {
        return std::nullopt;
    }
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

}  // namespace

std::string HashPassword(std::string_view plain) {
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("No random bytes for a password salt");
    }
    std::array<unsigned char, kHashBytes> hash{};
    if (!Derive(plain, salt.data(), salt.size(), kIterations, hash.data())) {
        throw std::runtime_error("The password hash could not be computed");
    }
    std::string stored(kPasswordHashMarker);
    stored += std::to_string(kIterations);
    stored += '$';
    stored += ToHex(salt.data(), salt.size());
    stored += '$';
    stored += ToHex(hash.data(), hash.size());
    return stored;
}

bool IsPasswordHash(std::string_view stored) {
    return stored.starts_with(kPasswordHashMarker);
}

bool CheckPassword(std::string_view stored, std::string_view plain) {
    if (!IsPasswordHash(stored)) {
        // Legacy plain text: compare without an early exit at the first
        // differing byte; a length difference alone decides the result.
        if (stored.size() != plain.size()) {
            return false;
        }
        // An empty stored password matches only an empty typed one.
        return stored.empty() || CRYPTO_memcmp(stored.data(), plain.data(), stored.size()) == 0;
    }
    // The marker ends in '$', so the rest starts directly with the count.
    const auto parsed = Parse(stored.substr(kPasswordHashMarker.size()));
    if (!parsed) {
        return false;
    }
    std::array<unsigned char, kHashBytes> hash{};
    // The stored count is used, not kIterations, so hashes made with another count within the
    // bounds still match after the constant changes.
    if (!Derive(plain, parsed->salt.data(), parsed->salt.size(), parsed->iterations, hash.data())) {
        return false;
    }
    // Parse accepts only a hash of exactly kHashBytes, so both sides hold the full length
    // compared.
    return CRYPTO_memcmp(hash.data(), parsed->hash.data(), kHashBytes) == 0;
}
