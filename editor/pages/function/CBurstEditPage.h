#pragma once

#include <cstdint>
#include <string>

#include "editor/pages/function/CFunctionPage.h"

// A page with a burst edit (8016) that holds the burst frequency for a
// single burst and the burst digits for a DTMF burst, with its two labels
// (1138, 1139). Both values are kept while the user switches the burst type
// on the page; saving clears the one that does not belong to the type.
class CBurstEditPage : public CFunctionPage {
public:
    static constexpr int kBurstId = 8016;
    static constexpr int kBurstLabelId = 1138;
    static constexpr int kBurstRangeId = 1139;
    static constexpr uint16_t kSingleBurst = 1;
    static constexpr uint16_t kDtmfBurst = 2;

    using CFunctionPage::CFunctionPage;

protected:
    // The burst fields of the function.
    struct CBurstRef {
        uint16_t& type;
        float& frequency;
        std::string& digits;
    };

    // The most characters the edit takes for a burst type.
    static int BurstLimit(int type);
    // Shows the frequency (single burst) or the digits (any other type).
    void LoadBurst(const CBurstRef& burst);
    // Stores the edit for the burst type: a frequency 0 to 3000 and no
    // digits, or at most 6 digits and frequency 0; false after a refusal.
    bool SaveBurst(const CBurstRef& burst);
    // The burst type was changed to `burst.type` (not 0): the labels and the
    // limit follow it, the value shown is kept for the other type, and the
    // edit shows the value of the new type.
    void SwitchBurst(const CBurstRef& burst);
};
