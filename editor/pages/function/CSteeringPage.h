#pragma once

#include "editor/pages/function/CBurstEditPage.h"

class CEncoderSingleButton;

// "Steering" of an "Encoder Single Button" key: what is done to the radio
// system before the page is sent. Each of the four steering types (burst
// tone, TRC channel, frequency, site) has a check box and shows its
// settings only while ticked; a type not ticked is stored as "not used"
// (the TRC unbound, the site unset), whatever its hidden controls show.
class CSteeringPage : public CBurstEditPage {
public:
    static constexpr int kBurstToneId = 8053;
    static constexpr int kTrcId = 8054;
    static constexpr int kFrequencyId = 8055;
    static constexpr int kSiteId = 8057;
    static constexpr int kSteeringFrequencyId = 1099;
    static constexpr int kSitePortId = 8058;
    static constexpr int kSiteChannelId = 611;
    static constexpr int kRestoreSiteId = 8059;

    using CBurstEditPage::CBurstEditPage;

    // Takes the state of every check box whose bit differs from it (every
    // box with `all`) into its bit and shows or hides that type's controls.
    void ShowSteering(bool all);
    void OnBurstTypeChange();

protected:
    void OnControlsMade() override;
    void OnLoaded() override;
    bool OnSaved() override;
    void OnControlEvent(int id) override;

private:
    CEncoderSingleButton* Button() const;
    static CBurstRef BurstOf(CEncoderSingleButton& button);
    void LoadSiteChannel(const CEncoderSingleButton& button);
    void SaveSiteChannel(CEncoderSingleButton& button);
    bool SaveSteeringBurst(CEncoderSingleButton& button, bool ticked);
};
