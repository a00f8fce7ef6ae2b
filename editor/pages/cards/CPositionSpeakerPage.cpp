/*
 * Edits fourteen speaker records through one set of controls. ExchangeObject gives the base class
 * a working copy instead of the card's own record: TakeTab fills it from the card, and KeepTab,
 * run by OnSaved, writes it back. m_nTab says whose record the copy is and must change only after
 * the old tab has been saved. The override box stands outside this path, since its value belongs
 * to the whole position and is read and written on CPodInfo directly.
 */
#include "editor/pages/cards/CPositionSpeakerPage.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabBar>

#include "editor/pages/cards/CardRows.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CardChoices.h"

namespace {

using namespace card_rows;

// The index in this list is also the speaker number used with the card's records, so reordering
// names would attach saved settings to other speakers. Monitor 1 is tab 4 and Monitor 10 is tab
// 13.
constexpr const char* kTabNames[CPositionSpeakerPage::kTabCount] = {
    "Select",    "Unselect",  "Radio Headset", "Phone Headset", "Monitor 1", "Monitor 2", "Monitor 3",
    "Monitor 4", "Monitor 5", "Monitor 6",     "Monitor 7",     "Monitor 8", "Monitor 9", "Monitor 10"};

const CPageTable& SpeakerTable() {
    static const CPageTable table{
        208,
        "Speaker",
        {
            CardName(),
            page_rows::Custom(CPositionSpeakerPage::kTabsId, ERowKind::custom, ""),
            Int(473, "Minimum ", &CSpkrOptionData::m_nMinVolume, 0, 100).Hint("(0 to 100%)"),
            Int(474, "Maximum ", &CSpkrOptionData::m_nMaxVolume, 0, 100).Hint("(0 to 100%)"),
            Int(475, "Default", &CSpkrOptionData::m_nDefaultVolume, 0, 100).Hint("(0 to 100%)"),
            Choice(478, "Control", kSpeakerControlChoices, &CSpkrOptionData::m_nControl),
            Flag(CPositionSpeakerPage::kXmitMuteId, "Xmit Mute", &CSpkrOptionData::m_nXmitMute),
            Text(476, "Comment", &CSpkrOptionData::m_strComment, 24),
            page_rows::Custom(CPositionSpeakerPage::kOverrideId, ERowKind::check,
                              "Over-ride Channel Default Speaker (if non-existent)"),
        },
    };
    return table;
}

// The headsets have no transmit mute.
bool HasXmitMute(int tab) {
    // Tabs 2 and 3 are the radio and phone headsets in kTabNames; these numbers must follow if
    // that list changes.
    return tab != 2 && tab != 3;
}

}  // namespace

CPositionSpeakerPage::CPositionSpeakerPage() : CPositionSetupPage(SpeakerTable(), EKind::misc) {}

CObject* CPositionSpeakerPage::ExchangeObject() const {
    // The test compares addresses, so edits in the working copy survive repeated calls for the
    // same position. When the address is unchanged but a reload is wanted, OnCardSelected forces
    // it.
    if (Pod() != m_pTakenFrom) {
        TakeTab(m_nTab);
    }
    return &m_working;
}

QWidget* CPositionSpeakerPage::MakeCustomControl(const CPageRow& row) {
    if (row.id != kTabsId) {
        return CPositionSetupPage::MakeCustomControl(row);
    }
    m_pTabs = new QTabBar(this);
    for (const char* name : kTabNames) {
        m_pTabs->addTab(QString::fromLatin1(name));
    }
    // Connected after the loop because adding the first tab makes it current and emits
    // currentChanged, which should not reach OnTabChanged while the page is still being built.
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int tab) { OnTabChanged(tab); });
    return m_pTabs;
}

void CPositionSpeakerPage::OnControlsMade() {
    m_nTab = 0;
    TakeTab(0);
    ShowXmitMute();
}

void CPositionSpeakerPage::TakeTab(int tab) const {
    const CPodInfo* pod = Pod();
    // Noted even when it is null, so ExchangeObject does not reload again and again while there is
    // no position. A missing position or record gives default speaker values.
    m_pTakenFrom = pod;
    const CSpkrOptionData* record = pod != nullptr ? pod->GetSpkrOption(tab) : nullptr;
    m_working.CopyFrom(record != nullptr ? *record : CSpkrOptionData());
}

void CPositionSpeakerPage::KeepTab(int tab) {
    CPodInfo* pod = Pod();
    if (pod == nullptr) {
        return;
    }
    if (CSpkrOptionData* record = pod->GetSpkrOption(tab)) {
        record->CopyFrom(m_working);
    } else {
        // A speaker without a record gets one on its first save, stored under the tab's number. It
        // is a copy, so the working record stays free for the next tab.
        auto added = std::make_unique<CSpkrOptionData>();
        added->CopyFrom(m_working);
        pod->m_speakers[static_cast<uint16_t>(tab)] = std::move(added);
    }
}

void CPositionSpeakerPage::ShowXmitMute() {
    if (QWidget* mute = Control(kXmitMuteId)) {
        mute->setVisible(HasXmitMute(m_nTab));
    }
}

void CPositionSpeakerPage::OnCardSelected() {
    TakeTab(m_nTab);
    Exchange(false);
}

void CPositionSpeakerPage::OnTabChanged(int tab) {
    // Qt reports -1 when a tab bar has no current tab.
    if (tab == m_nTab || tab < 0) {
        return;
    }
    if (!Exchange(true)) {
        // A refused value keeps its tab.
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nTab);
        return;
    }
    // The order matters: the new record must be in the working copy before Exchange(false) fills
    // the controls from it. After a refused value none of this runs, so going from tab 4 to 5
    // leaves both m_nTab and the bar at 4.
    TakeTab(tab);
    m_nTab = tab;
    Exchange(false);
    ShowXmitMute();
}

void CPositionSpeakerPage::LoadRow(const CPageRow& row) {
    if (row.id == kOverrideId) {
        // Without a position the box keeps its present state, and SaveRow likewise stores nothing
        // yet reports success.
        if (const CPodInfo* pod = Pod()) {
            ControlAs<QCheckBox>(kOverrideId)->setChecked(pod->m_nOverrideChannelDefaultSpeaker != 0);
        }
        return;
    }
    CPositionSetupPage::LoadRow(row);
}

bool CPositionSpeakerPage::SaveRow(const CPageRow& row) {
    if (row.id == kOverrideId) {
        if (CPodInfo* pod = Pod()) {
            pod->m_nOverrideChannelDefaultSpeaker = ControlAs<QCheckBox>(kOverrideId)->isChecked() ? 1 : 0;
        }
        return true;
    }
    return CPositionSetupPage::SaveRow(row);
}

bool CPositionSpeakerPage::OnSaved() {
    KeepTab(m_nTab);
    return true;
}

void CPositionSpeakerPage::OnControlEvent(int id) {
    if (id == kOverrideId) {
        // The override counts whether or not a card is named.
        SetModified(true);
        m_bModified = true;
        return;
    }
    if (id == kCardNameId) {
        CPositionSetupPage::OnControlEvent(id);
        return;
    }
    MarkModified();
}
