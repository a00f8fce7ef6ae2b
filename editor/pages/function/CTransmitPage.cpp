/*
 * Sends the kBurstId row through the base page's typed-burst functions and leaves the other rows
 * to its ordinary loading and saving. TypedBurst() names the three fields behind that row, and
 * control events report type changes and edits separately.
 */
#include "editor/pages/function/CTransmitPage.h"

#include "model/functions/CTransmit.h"

void CTransmitPage::OnControlsMade() {
    CBurstEditPage::OnControlsMade();
    SetUpTypedBurst();
}

// Without a CTransmit there is no typed burst, and LoadRow and SaveRow pass the burst row to the
// base class.
std::optional<CBurstEditPage::CBurstRef> CTransmitPage::TypedBurst() {
    auto* transmit = dynamic_cast<CTransmit*>(Function());
    if (transmit == nullptr) {
        return std::nullopt;
    }
    return CBurstRef{transmit->m_wBurstType, transmit->m_fBurstFrequency, transmit->m_strBurstDigits};
}

void CTransmitPage::LoadRow(const CPageRow& row) {
    if (row.id == kBurstId && TypedBurst()) {
        LoadTypedBurst();
    } else {
        CBurstEditPage::LoadRow(row);
    }
}

bool CTransmitPage::SaveRow(const CPageRow& row) {
    if (row.id == kBurstId && TypedBurst()) {
        return SaveTypedBurst();
    }
    return CBurstEditPage::SaveRow(row);
}

void CTransmitPage::OnControlEvent(int id) {
    if (id == kBurstTypeId) {
        OnBurstTypeChange();
    } else if (id == kBurstId) {
        OnBurstEdit();
    }
}
