#pragma once

#include "editor/pages/cards/CCardSetupPage.h"

class QComboBox;

// The "Audio Distribution" page: the select (644) and unselect (645)
// logging outputs, each a TRC or TRI channel, never the same one for both:
// a channel chosen for one output leaves the other's list and the one it
// replaced comes back. An output whose channel is gone is cleared on load.
class CAudioDistPage : public CCardSetupPage {
public:
    static constexpr int kSelectId = 644;
    static constexpr int kUnselectId = 645;
    static constexpr int kSnapshotId = 764;

    CAudioDistPage();

    void OnInitDialog() override;
    void OnCardSelected() override { Exchange(false); }

protected:
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    // The output stored for a list (the select or the unselect one).
    std::string* Output(int id) const;
    void OnOutputChosen(int id);

    bool m_bListsFilled = false;
};
