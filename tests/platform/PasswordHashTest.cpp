#include "platform/PasswordHash.h"

#include <gtest/gtest.h>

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
