#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <QPoint>

class CKelvoKey;

// The editor's clipboard form of copied keys ("KELVOWIN CLIPBOARD"): x and
// y of the centre of the keys' bounding rectangle (two 32-bit signed
// values), DWORD 1, then the keys as an object list: the count, then every
// key as an object record holding its function object.

// The clipboard format's name and the type its data travels under.
inline constexpr const char* kClipboardFormatName = "KELVOWIN CLIPBOARD";
inline constexpr const char* kClipboardMimeType = "application/x-kelvowin-clipboard";

std::vector<uint8_t> WriteClipboardKeys(std::span<const CKelvoKey* const> keys, QPoint centre);

// Reads the clipboard form. False, with nothing read, when the data is
// damaged in any way (short, a wrong class, a null key, a count beyond the
// bytes); then `keys` is left empty.
bool ReadClipboardKeys(std::span<const uint8_t> data, QPoint& centre,
                       std::vector<std::unique_ptr<CKelvoKey>>& keys);
