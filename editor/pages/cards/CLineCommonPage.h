#pragma once

#include "editor/pages/cards/CCardSetupPage.h"

class CTextBox;

// The "Common" page of a four-line card sheet (QPL, QTI): the card's line
// names, and its redundant partner, kept by the card's own flag and
// partner name. Checking "Redundant" pairs the card with the partner chosen
// in the list (the partner's old partner and the card's old one are let
// go, the partner takes the card's settings); clearing it unpairs both.
class CLineCommonPage : public CCardSetupPage {
public:
    static constexpr int kLineNamesId = 643;

    // `cardNamesOnly`: the card list holds the cards' names without their
    // other lines' names.
    CLineCommonPage(const CPageTable& pageTable, bool cardNamesOnly);

    void OnInitDialog() override;
    void OnCardSelected() override;

    // The rows of such a page: the card list captioned as given, the line
    // names, "Redundant ..." with the partner list and its line names.
    static std::vector<CPageRow> Rows(const char* cardCaption, const char* redundantCaption);

protected:
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    // The partner list: every card of the type but this one.
    void FillLinePartners();
    // The redundancy box as a click leaves it.
    void ApplyRedundant();
    // Pairs the card with the card of the name.
    void Repair(const std::string& chosen);
    void ShowPairing(bool shown);
    void MarkChanged();

    bool m_bCardNamesOnly;
};
