#pragma once

#include "editor/pages/cards/CPositionSetupPage.h"
#include "model/cards/CSpkrOptionData.h"

class QTabBar;

// The "Speaker" page: a tab per speaker ("Select", "Unselect", "Radio
// Headset", "Phone Headset", "Monitor 1" to "Monitor 10"); the controls edit a
// working copy of the current tab's speaker, which goes back into the card
// when another tab is chosen and when the page saves. "Xmit Mute" is no
// setting of the two headsets.
class CPositionSpeakerPage : public CPositionSetupPage {
public:
    static constexpr int kTabsId = 689;
    static constexpr int kXmitMuteId = 477;
    static constexpr int kOverrideId = 798;
    static constexpr int kTabCount = 14;

    CPositionSpeakerPage();

    void OnCardSelected() override;
    int CurrentTab() const { return m_nTab; }
    const CSpkrOptionData& WorkingRecord() const { return m_working; }

protected:
    CObject* ExchangeObject() const override;
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    bool OnSaved() override;
    void OnControlEvent(int id) override;

private:
    void OnTabChanged(int tab);
    // The working record from the tab's speaker, or into it.
    void TakeTab(int tab) const;
    void KeepTab(int tab);
    void ShowXmitMute();

    QTabBar* m_pTabs = nullptr;
    // The working record and the position record it was taken from: a page
    // that finds another card (a switch, the first load) takes it afresh.
    mutable CSpkrOptionData m_working;
    mutable const CPodInfo* m_pTakenFrom = nullptr;
    int m_nTab = 0;
};
