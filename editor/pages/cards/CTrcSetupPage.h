#pragma once

#include "editor/pages/cards/CCardSetupPage.h"

class CTrcSetupSheet;

// A page of the TRC sheet: reloads its controls when another card is
// chosen and hands "Max. Frequencies" (270), where it shows it, to the sheet
// when it loses the focus. The Functions page keeps the COR controls with
// "Radio Patch", the ANI page offers the models of the decoder type, the TRC
// page has "Factory".
class CTrcSetupPage : public CCardSetupPage {
public:
    static constexpr int kRadioPatchId = 271;
    static constexpr int kEnableCorId = 795;
    static constexpr int kCorRelayId = 796;
    static constexpr int kDecoderTypeId = 673;
    static constexpr int kModelId = 678;
    static constexpr int kGeStarEmergencyId = 799;

    using CCardSetupPage::CCardSetupPage;

    CTrcSetupSheet* TrcSheet() const;

    void OnCardSelected() override { Exchange(false); }
    void OnFactory() override;

protected:
    void OnControlsMade() override;
    void OnLoaded() override;
    void OnControlEvent(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The COR controls are usable only with "Radio Patch"; clearing it
    // clears "Enable COR".
    void ApplyCorState();
    // The model list of the decoder type shown; the card's model selected,
    // or the first one after a change of type.
    void FillModels(bool typeChanged);
};
