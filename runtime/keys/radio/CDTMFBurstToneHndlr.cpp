/*
 * Supplies the burst name, hide flag and digits from the key's function data to the base key.
 * Without that data the name is empty, the flag is false, nothing is stored and no channel
 * matches.
 */
#include "runtime/keys/radio/CDTMFBurstToneHndlr.h"

#include "model/functions/CDTMFBurstTone.h"
#include "runtime/core/cards/CRtTrcInfo.h"

IMPLEMENT_SERIAL_CLASS(CDTMFBurstToneHndlr, CBurstToneKeyHndlr, 0)

namespace {
constexpr size_t kMaxDigits = 6;
}

std::string CDTMFBurstToneHndlr::BurstName() const {
    const auto* data = dynamic_cast<const CDTMFBurstTone*>(m_pFunctionData);
    return data != nullptr ? data->m_strBurstName : std::string();
}

bool CDTMFBurstToneHndlr::AutoHide() const {
    const auto* data = dynamic_cast<const CDTMFBurstTone*>(m_pFunctionData);
    return data != nullptr && data->m_bAutoHide != 0;
}

void CDTMFBurstToneHndlr::StoreBurst(CRtTrcInfo& trc) const {
    if (const auto* data = dynamic_cast<const CDTMFBurstTone*>(m_pFunctionData)) {
        const std::string digits = data->m_strBurstDigits.substr(0, kMaxDigits);
        trc.SetBurstDtmfDigits(static_cast<uint16_t>(digits.size()), digits);
    }
}

// Cuts the digits as StoreBurst does: "12345678" is stored as "123456", and comparing the full
// string would not match it.
bool CDTMFBurstToneHndlr::IsChannelBurst(const CRtTrcInfo& trc) const {
    const auto* data = dynamic_cast<const CDTMFBurstTone*>(m_pFunctionData);
    return data != nullptr && trc.GetBurstDigits() == data->m_strBurstDigits.substr(0, kMaxDigits);
}
