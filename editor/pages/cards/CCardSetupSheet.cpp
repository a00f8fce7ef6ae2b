#include "editor/pages/cards/CCardSetupSheet.h"

#include <QApplication>
#include <QPushButton>

#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/cards/SystemMapSave.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "platform/CTime.h"

CCardSetupSheet::CCardSetupSheet(const QString& caption, QWidget* parent, CQelMap& editorMap,
                                 const CCardSheetRequest& request)
    : CPropertySheet(caption, parent),
      m_editorMap(editorMap),
      m_pWorkMap(request.workMap != nullptr ? request.workMap : &editorMap),
      m_strCardName(request.selectedCard) {
    ApplyButton()->setText(QStringLiteral("&Save"));
    ApplyButton()->show();
    // The Help tab answers for help.
    HelpButton()->hide();
}

CCardSetupSheet::~CCardSetupSheet() = default;

int32_t CCardSetupSheet::GetCardType() const {
    return m_pTemplateCard != nullptr ? m_pTemplateCard->GetCardType() : 0;
}

CCardDef* CCardSetupSheet::GetCardOrTemplate() const {
    return m_pCard != nullptr ? m_pCard : m_pTemplateCard.get();
}

void CCardSetupSheet::SetTemplateCard(std::unique_ptr<CCardDef> card) {
    m_pTemplateCard = std::move(card);
    m_nSection = DefaultSection();
    m_nPartnerSection = DefaultSection();
}

int CCardSetupSheet::DefaultSection() const {
    const int32_t type = GetCardType();
    return type == kCardTypeTri || type == kCardTypeQpl || type == kCardTypeQti ? 1 : 0;
}

void CCardSetupSheet::ForEachCardPage(const std::function<void(CCardSetupPage&)>& f,
                                      bool initialisedOnly) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CCardSetupPage*>(GetPage(i));
        if (page != nullptr && (!initialisedOnly || page->IsInitialised())) {
            f(*page);
        }
    }
}

bool CCardSetupSheet::IsAnyPageModified() const {
    bool modified = false;
    ForEachCardPage([&modified](CCardSetupPage& page) { modified = modified || page.m_bModified; }, false);
    return modified;
}

void CCardSetupSheet::ResetPages() {
    ForEachCardPage([](CCardSetupPage& page) { page.ResetWorkList(); }, false);
}

CCardDef* CCardSetupSheet::LookupOwnType(const std::string& name, int& section) const {
    if (name.empty()) {
        return nullptr;
    }
    int match = DefaultSection();
    CCardDef* found = m_pWorkMap->FindCard(name, &match);
    if (found == nullptr || found->GetCardType() != GetCardType()) {
        return nullptr;
    }
    section = match;
    return found;
}

void CCardSetupSheet::FindCards(int which) {
    if (which == 1) {
        m_pPartner = LookupOwnType(m_strPartnerName, m_nPartnerSection);
        return;
    }
    ResetPages();
    m_pCard = LookupOwnType(m_strCardName, m_nSection);
}

void CCardSetupSheet::FindCardAndPartner() {
    FindCards(0);
    if (const CCardDef* card = GetCardOrTemplate()) {
        m_strPartnerName = card->GetBackupName();
    }
    FindCards(1);
}

void CCardSetupSheet::LoadSelectedCard() {
    FindCards(0);
    if (m_pCard == nullptr) {
        m_strCardName.clear();
        m_strPartnerName.clear();
        m_pPartner = nullptr;
        m_nSection = DefaultSection();
        m_nPartnerSection = DefaultSection();
        KeepLoadedCard();
        return;
    }
    m_strPartnerName = m_pCard->GetBackupName();
    m_pPartner = nullptr;
    if (!m_strPartnerName.empty()) {
        FindCards(1);
    }
    // A pairing holds only when the partner names this card back.
    const bool paired = m_pPartner != nullptr && m_pPartner != m_pCard &&
                        m_pWorkMap->FindCard(m_pPartner->GetBackupName()) == m_pCard;
    if (!paired && !m_strPartnerName.empty()) {
        ClearBackupName(m_pCard);
        m_strPartnerName.clear();
        m_pPartner = nullptr;
        m_nPartnerSection = DefaultSection();
        if (auto* page = dynamic_cast<CCardSetupPage*>(GetActivePage())) {
            page->SetModified(true);
        }
    }
    KeepLoadedCard();
}

void CCardSetupSheet::KeepLoadedCard() {
    m_pLoadedCard = m_pCard != nullptr ? m_pCard->Clone() : nullptr;
}

void CCardSetupSheet::ClearBackupName(CCardDef* card) {
    if (card == nullptr) {
        return;
    }
    card->SetBackupName(std::string());
    card->SetLineTime(CTime::GetCurrentTime(), 0);
}

void CCardSetupSheet::LinkPartner(CCardDef* partner, const std::string& name) {
    if (m_pCard == nullptr || m_strCardName.empty() || partner == nullptr || name.empty()) {
        return;
    }
    m_pCard->SetBackupName(name);
    partner->SetBackupName(m_strCardName);
    const CTime now = CTime::GetCurrentTime();
    m_pCard->SetLineTime(now, 0);
    partner->SetLineTime(now, 0);
}

void CCardSetupSheet::OnPartnerNameChange(CCardSetupPage& page, const std::string& name) {
    int match = DefaultSection();
    CCardDef* found = m_pWorkMap->FindCard(name, &match);
    if (found == nullptr || found == m_pPartner || found == m_pCard ||
        found->GetCardType() != GetCardType()) {
        page.ReloadControl(CCardSetupPage::kPartnerId);
        return;
    }
    ClearBackupName(m_pCard);
    ClearBackupName(m_pPartner);
    // The new partner leaves its own partner first.
    const std::string theirs = found->GetBackupName();
    if (!theirs.empty()) {
        ClearBackupName(m_pWorkMap->FindCard(theirs));
        ClearBackupName(found);
    }
    LinkPartner(found, name);
    m_strPartnerName = name;
    m_nPartnerSection = match;
    m_pPartner = found;
    if (m_pCard != nullptr) {
        found->CopySettingsFrom(m_pCard, 0);
    }
    ForEachCardPage([](CCardSetupPage& each) { each.OnPartnerChanged(); }, true);
    page.Exchange(false);
    page.SetModified(true);
}

void CCardSetupSheet::DissolvePairing() {
    ClearBackupName(GetCardOrTemplate());
    ClearBackupName(m_pPartner);
    m_strPartnerName.clear();
    m_pPartner = nullptr;
    m_nPartnerSection = DefaultSection();
    ForEachCardPage([](CCardSetupPage& each) { each.OnPartnerChanged(); }, true);
    if (auto* page = dynamic_cast<CCardSetupPage*>(GetActivePage())) {
        page->Exchange(false);
    }
}

void CCardSetupSheet::RestoreCurrentCard() {
    if (m_pCard == nullptr) {
        return;
    }
    // The editor's own map holds the card as last saved; a card it lacks
    // (new in the card cage dialog), or one the sheet edits in that very
    // map (opened from the menu), goes back to how the sheet loaded it.
    const CCardDef* saved = m_editorMap.FindCardByData(m_pCard->m_card);
    if (saved == nullptr || saved == m_pCard || typeid(*saved) != typeid(*m_pCard)) {
        saved = m_pLoadedCard.get();
    }
    if (saved == nullptr || typeid(*saved) != typeid(*m_pCard)) {
        return;
    }
    // The card takes back its settings, its comments and its card data, in
    // place: the card cage dialog's rows point at it. The names of its lines
    // or receivers are the card cage dialog's and its pairing is the
    // partner's too, so both stay as they are.
    const std::string partner = m_pCard->GetBackupName();
    try {
        m_pCard->CopySettingsFrom(saved, 0);
        m_pCard->CopyCommonFrom(*saved);
        // A card of lines or receivers keeps a comment for each, the one its
        // sheet edits.
        std::vector<std::string> comments;
        saved->ListLineComments(comments);
        for (size_t line = 0; line < comments.size(); ++line) {
            m_pCard->SetLineComment(comments[line], static_cast<int>(line) + 1);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the card keeps what it has so far.
    }
    // A TRI's redundancy flag counts as a setting: it follows the name again.
    m_pCard->SetBackupName(partner);
}

void CCardSetupSheet::OnCardNameChange(CCardSetupPage& page, const std::string& name) {
    if (name.empty() || name == m_strCardName) {
        return;
    }
    if (IsAnyPageModified()) {
        QApplication::beep();
        const int answer = CMessageBox::Show("Save the current changes?", windowTitle().toStdString(),
                                             MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer == IDCANCEL) {
            page.ReloadControl(CCardSetupPage::kCardNameId);
            return;
        }
        if (answer == IDYES) {
            BeginClick();
            // The pages' exchange takes the name list's text, already the
            // new card's, as the card name.
            const std::string current = m_strCardName;
            if (!OnSaveCards()) {
                // The edits stay, and so does the card.
                m_strCardName = current;
                page.ReloadControl(CCardSetupPage::kCardNameId);
                return;
            }
        } else {
            ForEachCardPage(
                [](CCardSetupPage& each) {
                    each.SetModified(false);
                    each.m_bModified = false;
                },
                true);
            RestoreCurrentCard();
        }
    }
    m_strCardName = name;
    LoadSelectedCard();
    ForEachCardPage(
        [](CCardSetupPage& each) {
            each.FillPartnerCombo();
            each.OnCardSelected();
        },
        true);
    page.Exchange(false);
    page.ShowPartnerControls();
}

void CCardSetupSheet::StampAndSyncPartner() {
    if (m_pCard != nullptr) {
        m_pCard->SetLineTime(CTime::GetCurrentTime(), m_nSection);
        if (m_pPartner != nullptr) {
            m_pPartner->CopySettingsFrom(m_pCard, 0);
        }
    }
    ForEachCardPage([](CCardSetupPage& page) { page.ReleaseWorkList(); }, false);
}

void CCardSetupSheet::BeginClick() {
    m_bSaveFailedThisClick = false;
    m_bSaveToldThisClick = false;
}

bool CCardSetupSheet::TakeEveryPage() {
    bool taken = true;
    ForEachCardPage([&taken](CCardSetupPage& page) { taken = taken && page.Exchange(true); }, true);
    return taken;
}

bool CCardSetupSheet::OnSaveCards() {
    // A value a page refuses (its message told) keeps the card unsaved and
    // the sheet on it.
    if (!TakeEveryPage()) {
        m_bSaveFailedThisClick = true;
        return false;
    }
    StampAndSyncPartner();
    // One message per click, however many pages save.
    bool saved = false;
    if (!m_bSaveToldThisClick) {
        saved = SaveSystemMapTelling(*m_pWorkMap);
        m_bSaveToldThisClick = !saved;
    }
    if (!saved) {
        m_bSaveFailedThisClick = true;
        return false;
    }
    ForEachCardPage(
        [](CCardSetupPage& page) {
            page.SetModified(false);
            page.m_bModified = false;
        },
        false);
    KeepLoadedCard();
    return true;
}

void CCardSetupSheet::accept() {
    BeginClick();
    CPropertySheet::accept();
}

void CCardSetupSheet::done(int result) {
    // A sheet whose write failed stays open: its edits are not saved.
    if (result == QDialog::Accepted && m_bSaveFailedThisClick) {
        return;
    }
    CPropertySheet::done(result);
}

void CCardSetupSheet::OnApply() {
    BeginClick();
    auto* page = dynamic_cast<CCardSetupPage*>(GetActivePage());
    if (page != nullptr && !page->OnKillActive()) {
        return;
    }
    OnSaveCards();
}

void CCardSetupSheet::showEvent(QShowEvent* event) {
    CPropertySheet::showEvent(event);
    if (!m_bLoaded) {
        m_bLoaded = true;
        LoadSelectedCard();
        ForEachCardPage([](CCardSetupPage& page) { page.Exchange(false); }, true);
    }
}
