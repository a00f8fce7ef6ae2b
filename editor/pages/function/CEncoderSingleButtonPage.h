#pragma once

#include "editor/pages/function/CFormatOwnerPage.h"

// "Page" of an "Encoder Single Button" key: the call number, the group name,
// auto-send, programmable and the paging format, whose page it adds. A
// "Custom" format sends fixed tones, so the call number and "Programmable"
// are hidden while it is chosen.
class CEncoderSingleButtonPage : public CFormatOwnerPage {
public:
    static constexpr int kCallNumberId = 1096;
    static constexpr int kCallNumberLabelId = 1098;
    static constexpr int kProgrammableId = 8061;

    CEncoderSingleButtonPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                             const CPageServices& services);

    // Hides or shows the call number as the format changes to or from
    // "Custom".
    void ShowCallNumber(int previousId);

protected:
    void OnFormatPageAdded(int previousId) override { ShowCallNumber(previousId); }
};
