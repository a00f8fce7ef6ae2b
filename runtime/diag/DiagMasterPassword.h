#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The installation's master code for Advanced Diagnostics: a code the
// installer sets on each position (with the vexl-diag-master tool) that
// opens Advanced Diagnostics whatever diagnostics password the positions
// share. Nothing is built in: without the file only the stored diagnostics
// password (and Demo Mode) opens it. The file "c:\vexl\program\diagmast.set"
// holds one salted hash (platform/PasswordHash.h) and is readable by its
// owner only.

// The file's place under the root folder.
std::filesystem::path DiagMasterPasswordPath();

// The stored hash; empty when there is none, the file cannot be read or it
// holds anything but a hashed form (a plain text written by hand is no code).
std::string LoadDiagMasterPasswordHash(const std::filesystem::path& path = DiagMasterPasswordPath());

// Hashes the code and stores it owner-only, atomically. The code is what the
// password pad can type: 1 to 10 digits. False (and nothing written) for any
// other code, or when the file cannot be written.
bool SaveDiagMasterPassword(std::string_view code,
                            const std::filesystem::path& path = DiagMasterPasswordPath());

// Removes the master code; true when none is left.
bool RemoveDiagMasterPassword(const std::filesystem::path& path = DiagMasterPasswordPath());

// 1 to 10 digits.
bool IsValidDiagPasswordCode(std::string_view code);

// Whether a password pad entry opens Advanced Diagnostics: in Demo Mode any
// entry does; otherwise a non-empty entry that matches the master code's
// hash, or that equals the stored diagnostics password (up to its first NUL
// within its 10 bytes) when that is not empty.
bool IsDiagnosticsEntryAccepted(std::string_view entry, std::string_view storedPassword,
                                std::string_view masterHash, bool demoMode);
