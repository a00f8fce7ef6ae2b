#pragma once

#include <string>
#include <string_view>

// Salted password hashes kept in the same string fields that once held the
// password in clear text. The stored form is printable ASCII:
//   "$pbkdf2-sha256$<iterations>$<salt as hex>$<hash as hex>"
// (PBKDF2-HMAC-SHA256, 16 bytes of random salt, 32 bytes of hash).
// Fields written by older editors still hold the plain text; CheckPassword
// accepts both forms so that old files keep working.

// The marker every hashed form begins with.
inline constexpr std::string_view kPasswordHashMarker = "$pbkdf2-sha256$";

// Hashes a password with a fresh random salt. Raises std::runtime_error when
// the system cannot give random bytes or the hash cannot be computed.
std::string HashPassword(std::string_view plain);

// True when the stored text begins with the hash marker (a hashed form,
// well-formed or not); false for a legacy plain-text password.
bool IsPasswordHash(std::string_view stored);

// True when the typed text matches the stored password: a hashed form is
// checked by recomputing the hash, a legacy plain text by exact
// (case-sensitive) comparison. Both comparisons take time independent of
// where the texts differ. A damaged hashed form (bad fields, iteration count
// out of range) matches nothing.
bool CheckPassword(std::string_view stored, std::string_view plain);
