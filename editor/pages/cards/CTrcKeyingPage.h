#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QFontMetrics>

#include "editor/pages/cards/CTrcSetupPage.h"

class CBusyMuteInfo;
class CCardDef;
class CFreqInfo;
class CKeyingEntry;
class COwnerDrawListBox;
class CTrcInfo;

// The "Keying" page of the TRC sheet: the card's frequencies (upper list)
// with their tone, DC current, mux, name and FCC code, and for the frequency
// shown which other channels it busies or mutes (lower list: every other TRC
// frequency but the card's partner's, three receivers per TRI). With the
// two-way busy/mute method a relation is mirrored onto the other card, for
// this card and for its partner.
class CTrcKeyingPage : public CTrcSetupPage {
public:
    static constexpr int kFrequencyListId = 629;
    static constexpr int kChannelListId = 366;
    static constexpr int kFrequencyNumberId = 318;
    static constexpr int kToneId = 319;
    static constexpr int kDcCurrentId = 410;
    static constexpr int kMuxId = 411;
    static constexpr int kNameId = 2641;
    static constexpr int kFccCodeId = 2642;
    static constexpr int kLocalBusyId = 367;
    static constexpr int kLocalMuteId = 368;
    static constexpr int kCrossBusyId = 369;
    static constexpr int kCrossMuteId = 370;

    CTrcKeyingPage();
    ~CTrcKeyingPage() override;

    void OnInitDialog() override;
    void OnCardSelected() override { RefreshKeying(); }

    bool IsKeyingInitialised() const { return m_bKeyingInitialised; }
    // The index of the frequency shown, -1 for none.
    int ShownFrequency() const { return m_nShown; }
    COwnerDrawListBox* FrequencyList() const { return m_pFrequencies; }
    COwnerDrawListBox* ChannelList() const { return m_pChannels; }

    // Drops relations to cards and frequencies that are gone, then lists
    // the card's frequencies and the channels and shows the first frequency.
    void RefreshKeying();
    void OnFrequencySelected(int row);
    void OnChannelSelected();
    // A frequency row was added (by a larger "Max. Frequencies").
    void AddFrequencyRow(int index);
    // Before surplus frequencies go: stores the relations of the one shown,
    // and shows the last one left when it was beyond.
    void PrepareShrink(int count);
    // Drops the frequency rows from `count` on.
    void RemoveFrequencyRows(int count);

    // Writes the flags of every channel row into the frequency's busy/mute
    // list (mirrored onto the other cards with the two-way method).
    void StoreRelations(int index);

    // The texts of the two lists' rows.
    QString FrequencyRowText(int index) const;
    QString ChannelRowText(const CKeyingEntry& entry) const;
    // The channel row's text before the flags.
    QString ChannelText(const CKeyingEntry& entry) const;

protected:
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    bool OnSaved() override;
    void OnControlEvent(int id) override;

private:
    CTrcInfo* Card() const;
    CFreqInfo* ShownFreq() const;
    // Beeps and warns when the sheet names a card but no frequency is
    // selected; false then.
    bool RequireFrequency() const;
    void OnFlagClicked(int id);
    void OnFrequencyEdited();
    void PurgeRelations();
    void BuildChannels();
    void ShowChannelFlags(bool enable);
    void RedrawChannel(int row);
    CKeyingEntry* SelectedChannel() const;
    void SelectFrequencyRow(int row);
    // Sets the reciprocal entry on the entry's card (a TRC) for card C's
    // frequency f; removes it when the entry has no flag.
    void SetReciprocal(const CBusyMuteInfo& entry, const CCardDef& card, int frequency) const;
    void RemoveReciprocal(const CKeyingEntry& entry, const CCardDef& card, int frequency) const;
    // A text cut to the column between two tab stops.
    QString CutToColumn(const QString& text, int left, int right, int most) const;

    COwnerDrawListBox* m_pFrequencies = nullptr;
    COwnerDrawListBox* m_pChannels = nullptr;
    bool m_bKeyingInitialised = false;
    int m_nShown = -1;
    std::vector<int> m_frequencyStops;
    std::vector<int> m_channelStops;
    // The lists' font, measured once for the cut names.
    std::unique_ptr<QFontMetrics> m_pMetrics;
};
