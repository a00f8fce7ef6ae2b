#include "platform/PasswordHash.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <string>

TEST(PasswordHash, HashedFormIsMarkedPrintableAndSalted) {
    const std::string first = HashPassword("secret");
    const std::string second = HashPassword("secret");
    EXPECT_TRUE(IsPasswordHash(first));
    EXPECT_NE(first, second);  // a fresh salt each time
    EXPECT_EQ(first.find("secret"), std::string::npos);
    for (const char c : first) {
        EXPECT_TRUE(c >= 0x21 && c <= 0x7E) << "byte " << static_cast<int>(c);
    }
}

TEST(PasswordHash, CheckAcceptsHashAndLegacyPlainText) {
    const std::string stored = HashPassword("Op3rator\xE9");
    EXPECT_TRUE(CheckPassword(stored, "Op3rator\xE9"));
    EXPECT_FALSE(CheckPassword(stored, "op3rator\xE9"));
    EXPECT_FALSE(CheckPassword(stored, ""));
    EXPECT_FALSE(CheckPassword(stored, stored));

    EXPECT_FALSE(IsPasswordHash("letmein"));
    EXPECT_TRUE(CheckPassword("letmein", "letmein"));
    EXPECT_FALSE(CheckPassword("letmein", "LetMeIn"));  // case-sensitive
    EXPECT_FALSE(CheckPassword("letmein", "letmei"));
    EXPECT_FALSE(CheckPassword("letmein", "letmein "));
}

TEST(PasswordHash, EmptyPasswordHashesAndChecks) {
    const std::string stored = HashPassword("");
    EXPECT_TRUE(CheckPassword(stored, ""));
    EXPECT_FALSE(CheckPassword(stored, "x"));
}

TEST(PasswordHash, DamagedHashedFormsMatchNothing) {
    const std::string good = HashPassword("pw");
    const std::string marker(kPasswordHashMarker);
    const std::string rest = good.substr(marker.size());
    const std::string salt = rest.substr(rest.find('$') + 1, 32);
    const std::string hash = rest.substr(rest.rfind('$') + 1);
    const std::string cases[] = {
        marker,
        marker + "100000$" + salt,
        marker + "abc$" + salt + "$" + hash,
        marker + "999$" + salt + "$" + hash,               // too few iterations
        marker + "2000000000$" + salt + "$" + hash,        // hostile iteration count
        marker + "10000000$" + salt + "$" + hash,          // seconds per check
        marker + "200001$" + salt + "$" + hash,            // past the bound by one
        marker + "100000$" + salt.substr(2) + "$" + hash,  // short salt
        marker + "100000$" + salt + "$" + hash + "00",     // long hash
        marker + "100000$" + salt + "$" + hash.substr(0, 62) + "zz",
        marker + "-100000$" + salt + "$" + hash,
    };
    for (const std::string& stored : cases) {
        EXPECT_TRUE(IsPasswordHash(stored));
        EXPECT_FALSE(CheckPassword(stored, "pw")) << stored;
        EXPECT_FALSE(CheckPassword(stored, stored)) << stored;
    }
    // The untouched form still checks.
    EXPECT_TRUE(CheckPassword(good, "pw"));
}

// The cases above carry a hash made with other rounds, so they match nothing
// whatever the bound is. A hash genuinely made with the stored rounds shows
// where the bound lies: the most this program accepts still checks, one
// round more is refused as damaged.
TEST(PasswordHash, StoredRoundsAreBounded) {
    const std::string plain = "pw";
    const std::array<unsigned char, 16> salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const auto stored = [&](int rounds) {
        std::array<unsigned char, 32> hash{};
        EXPECT_EQ(PKCS5_PBKDF2_HMAC(plain.data(), static_cast<int>(plain.size()), salt.data(),
                                    static_cast<int>(salt.size()), rounds, EVP_sha256(),
                                    static_cast<int>(hash.size()), hash.data()),
                  1);
        const auto hex = [](const auto& bytes) {
            std::string text;
            for (const unsigned char b : bytes) {
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02x", b);
                text += pair;
            }
            return text;
        };
        return std::string(kPasswordHashMarker) + std::to_string(rounds) + "$" + hex(salt) + "$" + hex(hash);
    };
    EXPECT_TRUE(CheckPassword(stored(200000), plain));
    EXPECT_FALSE(CheckPassword(stored(200001), plain));
}
