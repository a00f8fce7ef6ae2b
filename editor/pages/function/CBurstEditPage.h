#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/pages/function/CFunctionPage.h"

// A page with a burst edit (8016) that holds the burst frequency for a
// single burst and the burst digits for a DTMF burst, with its two labels
// (1138, 1139). Both values are kept while the user switches the burst type
// on the page; saving clears the one that does not belong to the type.
class CBurstEditPage : public CFunctionPage {
public:
    static constexpr int kBurstId = 8016;
    static constexpr int kBurstTypeId = 8018;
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

    // Pages whose burst type list (8018) offers "Current Burst" (0, no
    // burst edit), a single burst and a DTMF burst: the function's burst,
    // none on other pages.
    virtual std::optional<CBurstRef> TypedBurst() { return std::nullopt; }
    // Shows the burst edit and its labels unless the type is 0.
    void ShowBurst(int burstType);
    // After the controls are made: the edit's limit and what is shown.
    void SetUpTypedBurst();
    // The burst edit's row: shown for a burst type other than 0; saved for
    // it, and type 0 clears both values.
    void LoadTypedBurst();
    bool SaveTypedBurst();
    // The burst type list changed: the edit follows the new type, keeping
    // the choices of the page not yet saved.
    void OnBurstTypeChange();
    // The burst edit changed: a DTMF burst keeps DTMF digits only.
    void OnBurstEdit();
};
