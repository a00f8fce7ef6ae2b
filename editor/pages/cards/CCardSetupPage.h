#pragma once

#include <memory>
#include <vector>

#include "editor/pages/engine/CTablePage.h"

class CCardSetupSheet;

// The base of every page of a card setup sheet: a table page whose own rows
// edit the sheet's current card (or its template card while there is none)
// and which shares the controls every card page may have: the card name
// list (610), the comment (379), the "Redundant ..." check box (374) with
// the partner list (604) and the partner's comment (376), "Copy/Paste" (627)
// and "Factory" (628). Any edit marks the page modified once a card is
// named; the sheet's "&Save" and every page's OK write the working map.
class CCardSetupPage : public CTablePage {
public:
    static constexpr int kCardNameId = 610;
    static constexpr int kCommentId = 379;
    static constexpr int kRedundantId = 374;
    static constexpr int kPartnerId = 604;
    static constexpr int kPartnerCommentId = 376;
    static constexpr int kPartnerLabelId = 625;
    // The names of the partner card's lines or receivers, on the pages that pair cards.
    static constexpr int kPartnerNamesId = 644;
    static constexpr int kCopyPasteId = 627;
    static constexpr int kFactoryId = 628;

    explicit CCardSetupPage(const CPageTable& pageTable);
    ~CCardSetupPage() override;

    // The shared rows, to be put into a card page's table: the card name
    // and comment, with a partner the redundancy controls (the check box
    // captioned as given), and the two buttons.
    static std::vector<CPageRow> SharedRows(const char* redundantCaption, bool withButtons);
    // The first page's rows: the card name and comment framed as
    // `cardGroup`, the two buttons framed as `buttonsGroup` (in the same
    // frame when null).
    static std::vector<CPageRow> GroupedSharedRows(const char* cardGroup, const char* buttonsGroup);

    CCardSetupSheet* CardSheet() const;
    bool IsInitialised() const { return m_bInitialised; }

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The page's data exchange: nothing before the page is initialised; the
    // own rows edit the current card, else the template card.
    bool Exchange(bool save);
    // An edit: the page counts as modified once the sheet names a card.
    void MarkModified();
    // The sheet's modified mark of the page (what "&Save" offers to write).
    void SetModified(bool modified);
    bool IsMarkedModified() const { return m_bMarked; }
    // Shows the sheet's value in one shared control again.
    void ReloadControl(int id) {
        if (const CPageRow* row = PageTable().Row(id)) {
            LoadRow(*row);
        }
    }
    // The partner list offers every card of the type but the current one.
    void FillPartnerCombo();
    // The partner list, its label and comment follow the check box.
    void ShowPartnerControls();

    // Hooks of a card page.
    virtual void OnCardSelected() {}
    virtual void OnPartnerChanged() {}
    // Drops the objects the page keeps while it edits.
    virtual void ResetWorkList() { m_workList.clear(); }
    // The objects of the work list now belong to the map: let them go.
    virtual void ReleaseWorkList() { m_workList.clear(); }
    virtual void OnFactory() {}

    // Set by every edit; cleared by a save and by a discarded card switch.
    bool m_bModified = false;

protected:
    // The object the page's bound rows edit: the current card, else the
    // template card; a page of a card's part (a receiver) gives that part.
    virtual CObject* ExchangeObject() const;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

    // Objects a page keeps while it edits (new lines, entries).
    std::vector<std::unique_ptr<CObject>> m_workList;

private:
    void OnRedundantClicked();
    void OnCopyPaste();

    bool m_bInitialised = false;
    bool m_bMarked = false;
};
