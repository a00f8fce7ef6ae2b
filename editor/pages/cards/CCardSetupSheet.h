#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/pages/cards/CCardSheetRequest.h"
#include "editor/pages/sheets/CPropertySheet.h"

class CCardDef;
class CCardSetupPage;
class CQelMap;

// The base of every card type's setup sheet. It edits the request's working
// map (the editor's own map when the request names none), opens on the
// request's card (the first of its type when none), pairs the card with a
// redundant partner of the same type, and saves the working map to
// QELMAP.DAT from "&Save" and every page's OK. A subclass adds its pages,
// then its template card, then the Help page.
class CCardSetupSheet : public CPropertySheet {
public:
    CCardSetupSheet(const QString& caption, QWidget* parent, CQelMap& editorMap,
                    const CCardSheetRequest& request);
    ~CCardSetupSheet() override;

    CQelMap& WorkMap() const { return *m_pWorkMap; }
    // The editor's own map (its system settings as last saved).
    CQelMap& EditorMap() const { return m_editorMap; }
    int32_t GetCardType() const;
    CCardDef* GetCard() const { return m_pCard; }
    CCardDef* GetCardOrTemplate() const;
    CCardDef* GetPartner() const { return m_pPartner; }
    const std::string& CardName() const { return m_strCardName; }
    void SetCardName(const std::string& name) { m_strCardName = name; }
    const std::string& PartnerName() const { return m_strPartnerName; }
    int Section() const { return m_nSection; }
    int PartnerSection() const { return m_nPartnerSection; }
    bool IsAnyPageModified() const;

    // Looks up the current card (0, after every page's work list is reset)
    // or the partner (1) by name, keeping only a card of the sheet's type.
    void FindCards(int which);
    // Finds the current card and the partner it names, as they are.
    void FindCardAndPartner();
    // Finds the current card and checks its pairing: a partner that does not
    // name the card back is let go, and the page shown is marked modified.
    void LoadSelectedCard();
    // The card name list (610) of a page chose another card.
    void OnCardNameChange(CCardSetupPage& page, const std::string& name);
    // The partner list (604) of a page chose a partner.
    void OnPartnerNameChange(CCardSetupPage& page, const std::string& name);
    // The "Redundant" check box was cleared: the pairing goes on both cards.
    void DissolvePairing();
    // Stamps the card and gives its settings to the partner.
    void StampAndSyncPartner();
    // Takes every initialised page's values; false at the first page that
    // refuses one (the page tells why).
    bool TakeEveryPage();
    // Takes every page's values and writes the working map; a refused value
    // writes nothing, and a failed write is told once per click; both leave
    // the pages modified.
    bool OnSaveCards();

    // Calls `f` on every card page (the Help page is none), or only on the
    // initialised ones.
    void ForEachCardPage(const std::function<void(CCardSetupPage&)>& f, bool initialisedOnly) const;
    virtual void ResetPages();

    void accept() override;
    void done(int result) override;
    void OnApply() override;

    // The card's own partner name is cleared and the card stamped.
    static void ClearBackupName(CCardDef* card);

protected:
    void SetTemplateCard(std::unique_ptr<CCardDef> card);
    void showEvent(QShowEvent* event) override;

private:
    // The card of the sheet's type that answers to the name (its section
    // into `section`); null for none or another type.
    CCardDef* LookupOwnType(const std::string& name, int& section) const;
    void LinkPartner(CCardDef* partner, const std::string& name);
    int DefaultSection() const;
    // Puts back the current card's unsaved edits.
    void RestoreCurrentCard();
    // Remembers the current card as it was loaded or saved.
    void KeepLoadedCard();
    // Starts one click of OK or "&Save": a failed write is told once.
    void BeginClick();

    CQelMap& m_editorMap;
    CQelMap* m_pWorkMap;
    std::unique_ptr<CCardDef> m_pTemplateCard;
    std::string m_strCardName;
    CCardDef* m_pCard = nullptr;
    int m_nSection = 0;
    std::string m_strPartnerName;
    CCardDef* m_pPartner = nullptr;
    int m_nPartnerSection = 0;
    // The current card as loaded (or last saved), for a discarded switch.
    std::unique_ptr<CCardDef> m_pLoadedCard;
    bool m_bLoaded = false;
    bool m_bSaveFailedThisClick = false;
    bool m_bSaveToldThisClick = false;
};
