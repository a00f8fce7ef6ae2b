#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CBusyMuteInfo.h"
#include "platform/CObject.h"

// One radio frequency (channel) of a TRC card: keying tone and DC keying
// current codes, the mux flag, name, FCC code and the busy/mute entries.
// Block: DWORD version 1 (ignored on load), WORD keying tone, WORD DC
// current, BYTE mux flag, name, FCC code, then the busy/mute list (count,
// then each entry as an object record).
class CFreqInfo : public CObject {
    DECLARE_SERIAL_CLASS(CFreqInfo)
public:
    CFreqInfo() = default;
    ~CFreqInfo() override;

    void Serialize(CArchive& ar) override;
    // Copies the values and replaces the busy/mute entries by copies of the source's.
    CFreqInfo& CopyFrom(const CFreqInfo& source);

    // Tone code (see CardChoices.h), 0 = no tone.
    uint32_t m_nKeyingTone = 0;
    // DC keying current code: 0 none, n = (n - 41) * 0.5 mA for 1 to 81.
    uint32_t m_nDcCurrent = 0;
    int32_t m_nMux = 0;
    std::string m_strName;
    std::string m_strFccCode;
    std::vector<std::unique_ptr<CBusyMuteInfo>> m_busyMuteList;
};
