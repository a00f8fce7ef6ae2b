#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "model/CMessageBoxText.h"
#include "model/CSerMapStringToOb.h"

// The message box texts by message box id (key: the 16-bit id as "%u").
// Set from the main thread and the status thread; each call holds the lock
// for its whole lookup and copy. Never saved to a file.
class CMessageBoxID2TextMap : public CSerMapStringToOb {
    DECLARE_SERIAL_CLASS(CMessageBoxID2TextMap)
public:
    // Stores at most 192 characters under the id, creating the entry on
    // first use. Returns 1 when the entry exists afterwards.
    int SetText(uint16_t id, std::string_view text);
    // Copies the text stored under the key into `out`; 0 (and `out`
    // unchanged) when there is none.
    int GetText(std::string_view key, CMessageBoxText& out) const;

    static std::string KeyOf(uint16_t id) { return std::to_string(id); }

private:
    mutable std::mutex m_lock;
};
