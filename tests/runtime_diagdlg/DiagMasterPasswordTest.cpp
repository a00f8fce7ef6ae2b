/*
 * Checks how the diagnostics master password is kept on disk and which entries open the
 * diagnostics. The first two tests save, load and remove a password file in a temporary folder;
 * the loader hands back a hash, never the code. The last test feeds such a hash, with the stored
 * password and the demo flag, to the function that decides on an entry.
 */
#include "runtime/diag/DiagMasterPassword.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/PasswordHash.h"
#include "tests/support/CTempDir.h"

namespace {

TEST(DiagMasterPasswordTest, StoresOnlyASaltedHashReadableByItsOwner) {
    CTempDir temp;
    const auto path = temp / "diagmast.set";
    ASSERT_TRUE(SaveDiagMasterPassword("2468", path));
    const std::string hash = LoadDiagMasterPasswordHash(path);
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_EQ(hash.find("2468"), std::string::npos);
    EXPECT_TRUE(CheckPassword(hash, "2468"));
    const auto perms = std::filesystem::status(path).permissions();
    // Masks out the owner's bits: no right of any kind may remain for the group or for others.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // A second save salts anew.
    ASSERT_TRUE(SaveDiagMasterPassword("2468", path));
    EXPECT_NE(LoadDiagMasterPasswordHash(path), hash);
    EXPECT_TRUE(RemoveDiagMasterPassword(path));
    EXPECT_EQ(LoadDiagMasterPasswordHash(path), "");
}

TEST(DiagMasterPasswordTest, RefusesCodesThePadCannotTypeAndPlainTextFiles) {
    CTempDir temp;
    const auto path = temp / "diagmast.set";
    // Among these are eleven digits, one more than the ten-byte password field holds, a letter,
    // and a leading space.
    for (const char* code : {"", "12345678901", "12a4", " 123"}) {
        EXPECT_FALSE(SaveDiagMasterPassword(code, path)) << code;
    }
    // A refused code must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The file exists and holds digits, but they are not a password hash, so the loader treats it
    // as no password.
    std::ofstream(path) << "7312\n";
    EXPECT_EQ(LoadDiagMasterPasswordHash(path), "");
}

TEST(DiagMasterPasswordTest, AcceptanceTable) {
    const std::string master = HashPassword("9988");
    // The length is given because a plain literal would end at the first zero byte: four digits
    // and six zeros make ten.
    const std::string stored("4711\0\0\0\0\0\0", 10);
    const std::string empty(10, '\0');
    // Ten digits fill the field with no zero byte behind them, so the comparison must stop at the
    // field's size.
    const std::string full("1234567890", 10);
    struct SCase {
        const char* entry;
        std::string stored;
        std::string master;
        bool demo;
        bool accepted;
    };
    // "471" shows that a mere beginning of the stored code is refused. The master opens with or
    // without a stored code, but its plain text "9988" in the place of the hash does not.
    const SCase cases[] = {
        {"", empty, "", false, false},         {"", empty, "", true, true},
        {"7312", empty, "", false, false},     {"4711", stored, "", false, true},
        {"471", stored, "", false, false},     {"", stored, "", false, false},
        {"9988", empty, master, false, true},  {"9988", stored, master, false, true},
        {"1234567890", full, "", false, true}, {"9988", empty, "9988", false, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(IsDiagnosticsEntryAccepted(c.entry, c.stored, c.master, c.demo), c.accepted)
            << c.entry << " demo " << c.demo;
    }
}

}  // namespace
