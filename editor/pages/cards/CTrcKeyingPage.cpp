/*
 * Edits a TRC card's frequencies and their busy/mute relations to other channels. The channel rows
 * act as a working copy: selecting a frequency loads its stored relations into the rows as flags,
 * clicks change those flags, and StoreRelations writes them back when another frequency is
 * selected, the list shrinks or the page is saved. The frequency's own fields take a shorter path
 * and go into the card on each edit. m_nShown ties the two together, as it names the frequency
 * whose flags the rows hold, so it may change only after those flags are stored or deliberately
 * given up.
 */
#include "editor/pages/cards/CTrcKeyingPage.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "editor/pages/cards/CKeyingEntry.h"
#include "editor/pages/cards/COwnerDrawListBox.h"
#include "editor/pages/cards/CTrcSetupSheet.h"
#include "editor/pages/cards/KeyingCodes.h"
#include "editor/pages/cards/TrcPageTables.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/cards/CTrcInfo.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"

namespace {

constexpr int kFlagIds[] = {CTrcKeyingPage::kLocalBusyId, CTrcKeyingPage::kLocalMuteId,
                            CTrcKeyingPage::kCrossBusyId, CTrcKeyingPage::kCrossMuteId};
// The longest frequency name a row shows.
constexpr int kMostNameChars = 19;
// A combo's text is taken up to this many characters.
constexpr int kMostComboChars = 200;
// A keying entry's frequency index that stands for none (a WORD's -1).
constexpr uint32_t kNoFrequencyIndex = 0xFFFF;
// An unknown tone or current text is stored as -1 in its WORD.
constexpr uint32_t kUnknownCode = 0xFFFF;

// Scales with rounding to the nearest whole number for values that are not negative: MulDiv(100,
// 3, 28) is (300 + 14) / 28 = 11, where plain division would give 10.
int MulDiv(int value, int numerator, int denominator) {
    return (value * numerator + denominator / 2) / denominator;
}

// Returns a reference, so the same lookup serves reading and writing. An id outside the four flags
// ends up at the cross mute flag, so callers must pass one of kFlagIds.
uint32_t& FlagOf(CBusyMuteInfo& entry, int id) {
    switch (id) {
        case CTrcKeyingPage::kLocalBusyId:
            return entry.m_nLocalBusy;
        case CTrcKeyingPage::kLocalMuteId:
            return entry.m_nLocalMute;
        case CTrcKeyingPage::kCrossBusyId:
            return entry.m_nCrossBusy;
        default:
            return entry.m_nCrossMute;
    }
}

// Compares the card part alone. Callers check the frequency index or receiver number themselves,
// because one card can have several channel rows.
bool SameCard(const CCardData& a, const CCardData& b) {
    return a.IsEqual(b) != 0;
}

}  // namespace

CTrcKeyingPage::CTrcKeyingPage() : CTrcSetupPage(trc_pages::KeyingTable()) {}

CTrcKeyingPage::~CTrcKeyingPage() = default;

CTrcInfo* CTrcKeyingPage::Card() const {
    const CCardSetupSheet* sheet = CardSheet();
    return sheet != nullptr ? dynamic_cast<CTrcInfo*>(sheet->GetCardOrTemplate()) : nullptr;
}

// Gives null when there is no card, no frequency is shown, or m_nShown lies beyond the card's
// list. The pointer refers into m_freqList, so it must not be kept across a change of that list.
CFreqInfo* CTrcKeyingPage::ShownFreq() const {
    const CTrcInfo* card = Card();
    if (card == nullptr || m_nShown < 0 || static_cast<size_t>(m_nShown) >= card->m_freqList.size()) {
        return nullptr;
    }
    return card->m_freqList[static_cast<size_t>(m_nShown)].get();
}

QWidget* CTrcKeyingPage::MakeCustomControl(const CPageRow& row) {
    if (row.id == kFrequencyListId || row.id == kChannelListId) {
        auto* list = new COwnerDrawListBox(this);
        list->setFixedSize(460, row.id == kFrequencyListId ? 110 : 150);
        if (row.id == kFrequencyListId) {
            m_pFrequencies = list;
            // Both lists report through currentRowChanged, which also fires when code moves the
            // current row. That is why the methods that fill or reset the lists block signals
            // first.
            connect(list, &QListWidget::currentRowChanged, this,
                    [this](int current) { OnFrequencySelected(current); });
        } else {
            m_pChannels = list;
            connect(list, &QListWidget::currentRowChanged, this, [this] { OnChannelSelected(); });
        }
        return list;
    }
    if (row.id == kFrequencyNumberId) {
        return new QLabel(this);
    }
    return CTrcSetupPage::MakeCustomControl(row);
}

void CTrcKeyingPage::OnControlsMade() {
    CTrcSetupPage::OnControlsMade();
    // A text typed into a code list counts as an edit of the frequency.
    for (int id : {kToneId, kDcCurrentId}) {
        auto* combo = ControlAs<QComboBox>(id);
        // textEdited fires for typing but not for text set by code, so LoadRow can fill the combo
        // without causing an edit.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, id] { OnControlEvent(id); });
    }
}

void CTrcKeyingPage::OnInitDialog() {
    // While this is false, LoadRow leaves its rows to the base class and RefreshKeying returns at
    // once. The base initialisation can therefore run before the combos, tab stops and font
    // metrics exist.
    m_bKeyingInitialised = false;
    m_nShown = -1;
    CTrcSetupPage::OnInitDialog();
    FillComboFromTable(ControlAs<QComboBox>(kDcCurrentId), DcCurrentCodes());
    FillComboFromTable(ControlAs<QComboBox>(kToneId), KeyingToneCodes());
    const int w = m_pFrequencies->ClientWidthUnits();
    // With a width of 280 units the stops are 2, 30, 80, 120, 140 and 200. FrequencyRowText cuts
    // the name to the column between stops 4 and 5, so a change of order here must be followed
    // there.
    m_frequencyStops = {2, MulDiv(w, 3, 28), MulDiv(w, 2, 7), MulDiv(w, 3, 7), w / 2, MulDiv(w, 5, 7)};
    const int c = m_pChannels->ClientWidthUnits();
    // ChannelText relies on these positions too: stops 0 and 1 bound the line name, stops 3 and 4
    // the frequency name. The last four stops carry the flags.
    m_channelStops = {2,
                      MulDiv(c, 2, 7),
                      MulDiv(c, 3, 7),
                      c / 2,
                      MulDiv(c, 5, 7),
                      MulDiv(c, 11, 14),
                      MulDiv(c, 6, 7),
                      MulDiv(c, 13, 14)};
    m_pMetrics = std::make_unique<QFontMetrics>(m_pChannels->font());
    m_pFrequencies->SetTabStopUnits(m_frequencyStops);
    m_pChannels->SetTabStopUnits(m_channelStops);
    // Set only after the combos are filled and the stops and metrics are ready, because the
    // refresh below builds row texts and loads codes that need them.
    m_bKeyingInitialised = true;
    OnCardSelected();
}

// Estimates how many characters fit from the text's average character width, instead of measuring
// each prefix. A `most` of 0 means no limit besides the column.
QString CTrcKeyingPage::CutToColumn(const QString& text, int left, int right, int most) const {
    if (text.isEmpty() || m_pMetrics == nullptr) {
        return text;
    }
    const QFontMetrics& metrics = *m_pMetrics;
    const int length = static_cast<int>(text.size());
    // An empty text has already returned, so the length is not zero here. The average itself can
    // round to 0 and is raised to 1 before it becomes a divisor.
    int average = (metrics.horizontalAdvance(text) + length / 2) / length;
    if (average == 0) {
        average = 1;
    }
    const int column = right - left;
    // The column is in tab stop units and counts double against the pixel average; one character
    // is given up as a gap. Ten characters 65 pixels wide average 7, so a column from 140 to 200
    // keeps (120 + 3) / 7 - 1 = 16. A very narrow column can give a negative count, which ends as
    // an empty text.
    int keep = (column * 2 + average / 2) / average - 1;
    if (most > 0) {
        keep = std::min(keep, most);
    }
    return text.left(std::max(keep, 0));
}

QString CTrcKeyingPage::FrequencyRowText(int index) const {
    const CTrcInfo* card = Card();
    if (card == nullptr || index < 0 || static_cast<size_t>(index) >= card->m_freqList.size()) {
        return {};
    }
    const CFreqInfo& freq = *card->m_freqList[static_cast<size_t>(index)];
    const std::vector<int>& stops = m_frequencyStops;
    // The leading tab moves the number to the first stop. Each field is followed by its tab even
    // when it is empty, which keeps the later columns in place.
    QString text = QStringLiteral("\t") + QString::number(index + 1) + QLatin1Char('\t');
    text += QString::fromStdString(FindNameByCode(static_cast<int>(freq.m_nKeyingTone), KeyingToneCodes()));
    text += QLatin1Char('\t');
    text += QString::fromStdString(FindNameByCode(static_cast<int>(freq.m_nDcCurrent), DcCurrentCodes()));
    text += QLatin1Char('\t');
    text += freq.m_nMux != 0 ? QStringLiteral("X") : QStringLiteral("-");
    text += QLatin1Char('\t');
    text += stops.size() > 5 ? CutToColumn(ShownText(freq.m_strName), stops[4], stops[5], kMostNameChars)
                             : ShownText(freq.m_strName);
    text += QLatin1Char('\t');
    text += ShownText(freq.m_strFccCode);
    return text;
}

// Builds the part of a row that does not depend on the flags. It ends with a tab, so
// ChannelRowText can append the flag columns directly.
QString CTrcKeyingPage::ChannelText(const CKeyingEntry& entry) const {
    const CCardSetupSheet* sheet = CardSheet();
    const std::vector<int>& stops = m_channelStops;
    const auto cut = [&](const std::string& stored, int left, int right, int most) {
        const QString shown = ShownText(stored);
        // The right stop must exist before it is used; without stops the full text is shown.
        return stops.size() > static_cast<size_t>(right) ? CutToColumn(shown, stops[left], stops[right], most)
                                                         : shown;
    };
    QString text = cut(
        entry.m_pCard->GetLineName(entry.m_nRcvr, sheet != nullptr ? &sheet->WorkMap() : nullptr), 0, 1, 0);
    text += QLatin1Char('\t');
    if (entry.IsTrc()) {
        const auto& freqs = entry.m_pCard->m_freqList;
        const auto index = static_cast<size_t>(entry.m_nFreqIndex);
        text += QStringLiteral("TRC\t") + QString::number(entry.m_nFreqIndex + 1) + QLatin1Char('\t');
        text += index < freqs.size() ? cut(freqs[index]->m_strName, 3, 4, kMostNameChars) : QString();
        text += QLatin1Char('\t');
    } else {
        // Three tabs match the three that follow "TRC", its number and its name, so the flags of
        // both kinds of row line up.
        text += QStringLiteral("TRI\t\t\t");
    }
    return text;
}

QString CTrcKeyingPage::ChannelRowText(const CKeyingEntry& entry) const {
    // BuildChannels stores the fixed part in the entry, so redrawing after a flag change needs no
    // new name lookup or cutting. An entry without that text has it computed here.
    QString text = entry.m_strChannelText.isEmpty() ? ChannelText(entry) : entry.m_strChannelText;
    const CBusyMuteInfo& flags = entry.m_busyMute;
    // The order gives the columns: a channel that is only locally muted ends in "-", "X", "-",
    // "-".
    for (uint32_t flag : {flags.m_nLocalBusy, flags.m_nLocalMute, flags.m_nCrossBusy, flags.m_nCrossMute}) {
        text += flag != 0 ? QStringLiteral("X\t") : QStringLiteral("-\t");
    }
    return text;
}

void CTrcKeyingPage::RefreshKeying() {
    if (!m_bKeyingInitialised) {
        return;
    }
    {
        // Signals are blocked and m_nShown is cleared before the lists are emptied. Otherwise
        // flags left from the previous card could be stored into the frequency with the same index
        // on the new one.
        const QSignalBlocker blockFrequencies(m_pFrequencies);
        const QSignalBlocker blockChannels(m_pChannels);
        m_nShown = -1;
        m_pFrequencies->ResetContent();
        m_pChannels->ResetContent();
    }
    const CCardSetupSheet* sheet = CardSheet();
    CTrcInfo* card = Card();
    // Without a named card the lists stay empty and no frequency is shown, so the fields have
    // nothing to load and go blank.
    if (sheet == nullptr || sheet->CardName().empty() || card == nullptr) {
        ShowChannelFlags(false);
        Exchange(false);
        return;
    }
    // Relations are purged before the first frequency is selected, so entries for missing cards
    // are not matched against the channel rows. PurgeRelations itself does not check for a null
    // sheet or card and depends on the test above.
    PurgeRelations();
    for (size_t i = 0; i < card->m_freqList.size(); ++i) {
        AddFrequencyRow(static_cast<int>(i));
    }
    BuildChannels();
    ShowChannelFlags(false);
    Exchange(false);
    if (m_pFrequencies->count() > 0) {
        SelectFrequencyRow(0);
    }
    SetModified(false);
}

void CTrcKeyingPage::PurgeRelations() {
    const CCardSetupSheet* sheet = CardSheet();
    CTrcInfo* card = Card();
    for (const auto& freq : card->m_freqList) {
        auto& list = freq->m_busyMuteList;
        const auto gone =
            std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<CBusyMuteInfo>& entry) {
                // An entry goes when its card is no longer in the working map. For a TRC it also
                // goes when its index reaches the card's maximum: with a maximum of 2, index 1
                // stays and index 2 is dropped. Both spellings of "no frequency" are exempt, and
                // other card types are judged by the card alone.
                const CCardDef* other = sheet->WorkMap().FindCardByData(*entry);
                if (other == nullptr) {
                    return true;
                }
                const auto* trc = dynamic_cast<const CTrcInfo*>(other);
                return trc != nullptr && entry->m_nFreqIndex != kNoFrequencyIndex &&
                       entry->m_nFreqIndex != 0xFFFFFFFF &&
                       static_cast<int64_t>(entry->m_nFreqIndex) >= trc->m_nMaxFrequencies;
            });
        if (gone != list.end()) {
            list.erase(gone, list.end());
            if (IsInitialised()) {
                MarkModified();
            }
        }
    }
}

void CTrcKeyingPage::BuildChannels() {
    const CCardSetupSheet* sheet = CardSheet();
    const CQelMap& map = sheet->WorkMap();
    const CTrcInfo* card = Card();
    // The partner is left out by name, and an empty backup name must not match anything.
    const std::string partner = card->GetBackupName();
    const QSignalBlocker block(m_pChannels);
    m_pChannels->ResetContent();
    // The fixed text is stored in the entry first, because ChannelRowText reads it and the entry
    // is then moved into the list.
    const auto add = [this](std::unique_ptr<CKeyingEntry> entry) {
        entry->m_strChannelText = ChannelText(*entry);
        const QString text = ChannelRowText(*entry);
        m_pChannels->AddEntry(std::move(entry), text);
    };
    std::vector<CCardDef*> trcs;
    map.CollectCards(trcs, kCardTypeTrc);
    for (CCardDef* other : trcs) {
        const std::string name = other->GetLineName(0, &map);
        // The name test also catches this card when Card() returns an object other than the one in
        // the map.
        if (other == card || name == sheet->CardName() || (!partner.empty() && name == partner)) {
            continue;
        }
        for (size_t i = 0; i < other->m_freqList.size(); ++i) {
            auto entry = std::make_unique<CKeyingEntry>();
            entry->m_pCard = other;
            entry->m_nFreqIndex = static_cast<int>(i);
            // The qualified call copies the card part alone, leaving the flags as constructed. The
            // frequency index set next, or the receiver number for a TRI, completes the key by
            // which OnFrequencySelected finds a stored relation.
            entry->m_busyMute.CCardData::CopyFrom(other->m_card);
            entry->m_busyMute.m_nFreqIndex = static_cast<uint32_t>(i);
            add(std::move(entry));
        }
    }
    std::vector<CCardDef*> tris;
    map.CollectCards(tris, kCardTypeTri);
    for (CCardDef* other : tris) {
        // Receivers are numbered from 1 to 3, unlike frequency indexes, which start at 0.
        for (int receiver = 1; receiver <= 3; ++receiver) {
            auto entry = std::make_unique<CKeyingEntry>();
            entry->m_pCard = other;
            entry->m_nRcvr = receiver;
            entry->m_busyMute.CCardData::CopyFrom(other->m_card);
            entry->m_busyMute.m_nRcvrNumber = static_cast<uint32_t>(receiver);
            add(std::move(entry));
        }
    }
}

void CTrcKeyingPage::AddFrequencyRow(int index) {
    const QSignalBlocker block(m_pFrequencies);
    m_pFrequencies->insertItem(index, FrequencyRowText(index));
}

// The row is set with signals blocked and the handler called directly, so it runs once whether or
// not the list already had that row as current. It still returns early when the row equals
// m_nShown.
void CTrcKeyingPage::SelectFrequencyRow(int row) {
    {
        const QSignalBlocker block(m_pFrequencies);
        m_pFrequencies->setCurrentRow(row);
    }
    OnFrequencySelected(row);
}

// Must run while the surplus frequencies are still in the card, since StoreRelations ignores an
// index beyond the list. With index 3 shown and a count of 2, the relations of 3 are stored,
// mirrored ones included, and row 1 is shown.
void CTrcKeyingPage::PrepareShrink(int count) {
    if (!m_bKeyingInitialised || m_nShown < 0) {
        return;
    }
    StoreRelations(m_nShown);
    if (m_nShown >= count) {
        // The relations were stored just above; clearing the index keeps OnFrequencySelected from
        // storing them a second time.
        m_nShown = -1;
        SelectFrequencyRow(count - 1);
    }
}

// Rows go from the end, so the numbers in the remaining rows stay right. With signals blocked the
// selection handler does not run, which is why PrepareShrink has to move the shown frequency
// first.
void CTrcKeyingPage::RemoveFrequencyRows(int count) {
    const QSignalBlocker block(m_pFrequencies);
    while (m_pFrequencies->count() > count) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_pFrequencies->takeItem(m_pFrequencies->count() - 1);
    }
}

// With no usable channel, all four boxes are cleared and disabled, so a click cannot reach a row
// that is not selected.
void CTrcKeyingPage::ShowChannelFlags(bool enable) {
    const CKeyingEntry* entry = enable ? SelectedChannel() : nullptr;
    for (int id : kFlagIds) {
        auto* box = ControlAs<QCheckBox>(id);
        if (entry == nullptr) {
            box->setChecked(false);
            box->setEnabled(false);
            continue;
        }
        // A copy is enough for reading; FlagOf needs an object it may change.
        CBusyMuteInfo flags = entry->m_busyMute;
        box->setChecked(FlagOf(flags, id) != 0);
        // A TRI receiver can be muted, never marked busy.
        const bool busy = id == kLocalBusyId || id == kCrossBusyId;
        box->setEnabled(!busy || entry->IsTrc());
    }
}

// A current row that is not selected counts as no channel, so the flags are not edited for a row
// the user does not see highlighted.
CKeyingEntry* CTrcKeyingPage::SelectedChannel() const {
    if (m_pChannels == nullptr || m_pChannels->currentItem() == nullptr ||
        !m_pChannels->currentItem()->isSelected()) {
        return nullptr;
    }
    return static_cast<CKeyingEntry*>(m_pChannels->Entry(m_pChannels->currentRow()));
}

void CTrcKeyingPage::RedrawChannel(int row) {
    auto* entry = static_cast<CKeyingEntry*>(m_pChannels->Entry(row));
    if (entry != nullptr) {
        const QString text = ChannelRowText(*entry);
        QListWidgetItem* item = m_pChannels->item(row);
        if (item->text() != text) {
            item->setText(text);
        }
    }
}

// Swaps the flags in the channel rows from one frequency to another. A row of -1 is accepted and
// leaves the number, the flags and the fields empty.
void CTrcKeyingPage::OnFrequencySelected(int row) {
    if (!m_bKeyingInitialised || row == m_nShown) {
        return;
    }
    if (m_nShown >= 0) {
        // Must come before m_nShown changes and the flags are cleared, because the rows hold the
        // only copy of unsaved relation edits. The tone, name and other fields need no such step,
        // as OnFrequencyEdited has already written them.
        StoreRelations(m_nShown);
    }
    m_nShown = row;
    if (auto* number = ControlAs<QLabel>(kFrequencyNumberId)) {
        number->setText(row >= 0 ? QString::number(row + 1) : QString());
    }
    const CFreqInfo* freq = ShownFreq();
    for (int i = 0; i < m_pChannels->count(); ++i) {
        auto* entry = static_cast<CKeyingEntry*>(m_pChannels->Entry(i));
        entry->ClearFlags();
        if (freq != nullptr) {
            for (const auto& stored : freq->m_busyMuteList) {
                // A TRC channel is identified by its frequency index, a TRI channel by its
                // receiver number, and in both cases the card must match as well. The first
                // matching entry supplies the flags; a row without one stays clear.
                const bool same = entry->IsTrc() ? stored->m_nFreqIndex == entry->m_busyMute.m_nFreqIndex
                                                 : stored->m_nRcvrNumber == entry->m_busyMute.m_nRcvrNumber;
                if (same && SameCard(*stored, entry->m_busyMute)) {
                    entry->TakeFlags(*stored);
                    break;
                }
            }
        }
        RedrawChannel(i);
    }
    {
        // Blocked, or dropping the selection would run OnChannelSelected and could bring up its
        // warning.
        const QSignalBlocker block(m_pChannels);
        m_pChannels->setCurrentRow(-1);
    }
    ShowChannelFlags(false);
    Exchange(false);
}

// Returns true without a sheet or a card name as well, so a true result does not promise that a
// frequency exists. OnFrequencyEdited therefore checks ShownFreq too.
bool CTrcKeyingPage::RequireFrequency() const {
    const CCardSetupSheet* sheet = CardSheet();
    if (sheet != nullptr && !sheet->CardName().empty() && m_pFrequencies->currentRow() < 0) {
        QApplication::beep();
        CMessageBox::Show("Please select a record in the upper list first!", page_messages::kCaption,
                          MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    return true;
}

void CTrcKeyingPage::OnChannelSelected() {
    if (!RequireFrequency()) {
        return;
    }
    ShowChannelFlags(true);
}

void CTrcKeyingPage::OnFlagClicked(int id) {
    CKeyingEntry* entry = SelectedChannel();
    if (entry == nullptr || !RequireFrequency()) {
        return;
    }
    // The click changes the row's own flags; the card's busy/mute list follows when StoreRelations
    // runs.
    FlagOf(entry->m_busyMute, id) = ControlAs<QCheckBox>(id)->isChecked() ? 1 : 0;
    MarkModified();
    const int row = m_pChannels->currentRow();
    RedrawChannel(row);
    // The rows of the channel's redundant partner follow it.
    const CCardSetupSheet* sheet = CardSheet();
    const CCardDef* partner = sheet->WorkMap().FindCard(entry->m_pCard->GetBackupName());
    if (partner == nullptr || partner == entry->m_pCard) {
        return;
    }
    for (int i = 0; i < m_pChannels->count(); ++i) {
        auto* other = static_cast<CKeyingEntry*>(m_pChannels->Entry(i));
        // The partner's row must have the same frequency index and receiver. A flag set on index 1
        // of a card is thus copied to index 1 of its partner, and both rows are later stored as
        // relations.
        if (other->m_pCard == partner && other->m_nFreqIndex == entry->m_nFreqIndex &&
            other->m_nRcvr == entry->m_nRcvr) {
            other->TakeFlags(entry->m_busyMute);
            RedrawChannel(i);
        }
    }
}

// Runs on every keystroke or click in the five frequency fields. It writes them to the card and
// rebuilds the row in the upper list, but does not reload the controls, so the text being typed is
// left alone.
void CTrcKeyingPage::OnFrequencyEdited() {
    if (!RequireFrequency() || ShownFreq() == nullptr) {
        return;
    }
    // Only the frequency's own fields are taken while they are typed; the
    // rest of the page is checked when it is left or saved.
    for (int id : {kToneId, kDcCurrentId, kMuxId, kNameId, kFccCodeId}) {
        SaveRow(*PageTable().Row(id));
    }
    if (m_bKeyingInitialised) {
        MarkModified();
    }
    if (QListWidgetItem* item = m_pFrequencies->item(m_nShown)) {
        item->setText(FrequencyRowText(m_nShown));
    }
}

void CTrcKeyingPage::OnControlEvent(int id) {
    switch (id) {
        case kLocalBusyId:
        case kLocalMuteId:
        case kCrossBusyId:
        case kCrossMuteId:
            OnFlagClicked(id);
            break;
        case kToneId:
        case kDcCurrentId:
        case kMuxId:
        case kNameId:
        case kFccCodeId:
            OnFrequencyEdited();
            break;
        default:
            CTrcSetupPage::OnControlEvent(id);
            break;
    }
}

// Once the page is initialised, the five frequency fields are read from the shown frequency rather
// than from the card. Other rows still go to the base class.
void CTrcKeyingPage::LoadRow(const CPageRow& row) {
    if (!m_bKeyingInitialised) {
        CTrcSetupPage::LoadRow(row);
        return;
    }
    const CFreqInfo* freq = ShownFreq();
    // Turns the stored code into its name and looks for that exact text in the combo. Without a
    // frequency or a match the edit text is cleared, so that a text typed for the previous
    // frequency does not stay in view.
    const auto showCode = [this, freq](int id, uint32_t code, std::span<const CCodeName> table) {
        auto* combo = ControlAs<QComboBox>(id);
        const int found =
            freq != nullptr
                ? combo_list::FindStringExact(
                      combo, QString::fromStdString(FindNameByCode(static_cast<int>(code), table)))
                : -1;
        combo->setCurrentIndex(found);
        if (found < 0) {
            combo->setEditText(QString());
        }
    };
    switch (row.id) {
        case kToneId:
            showCode(kToneId, freq != nullptr ? freq->m_nKeyingTone : 0, KeyingToneCodes());
            break;
        case kDcCurrentId:
            showCode(kDcCurrentId, freq != nullptr ? freq->m_nDcCurrent : 0, DcCurrentCodes());
            break;
        case kMuxId:
            ControlAs<QCheckBox>(kMuxId)->setChecked(freq != nullptr && freq->m_nMux != 0);
            break;
        case kNameId:
            ControlAs<QLineEdit>(kNameId)->setText(freq != nullptr ? ShownText(freq->m_strName) : QString());
            break;
        case kFccCodeId:
            ControlAs<QLineEdit>(kFccCodeId)
                ->setText(freq != nullptr ? ShownText(freq->m_strFccCode) : QString());
            break;
        default:
            CTrcSetupPage::LoadRow(row);
            break;
    }
}

// The five frequency rows return true even when nothing is shown and nothing is written, so they
// do not hold up a save. Other rows are decided by the base class.
bool CTrcKeyingPage::SaveRow(const CPageRow& row) {
    CFreqInfo* freq = m_bKeyingInitialised ? ShownFreq() : nullptr;
    const auto codeOf = [this](int id, std::span<const CCodeName> table) {
        const QString text = ControlAs<QComboBox>(id)->currentText().left(kMostComboChars);
        const int code = FindCodeByName(StoredText(text), table);
        // A text the table does not know, such as a half-typed tone, is stored as 0xFFFF until a
        // later edit yields a known name.
        return code < 0 ? kUnknownCode : static_cast<uint32_t>(code);
    };
    switch (row.id) {
        case kToneId:
            if (freq != nullptr) {
                freq->m_nKeyingTone = codeOf(kToneId, KeyingToneCodes());
            }
            return true;
        case kDcCurrentId:
            if (freq != nullptr) {
                freq->m_nDcCurrent = codeOf(kDcCurrentId, DcCurrentCodes());
            }
            return true;
        case kMuxId:
            if (freq != nullptr) {
                freq->m_nMux = ControlAs<QCheckBox>(kMuxId)->isChecked() ? 1 : 0;
            }
            return true;
        case kNameId:
            if (freq != nullptr) {
                freq->m_strName = StoredText(ControlAs<QLineEdit>(kNameId)->text());
            }
            return true;
        case kFccCodeId:
            if (freq != nullptr) {
                freq->m_strFccCode = StoredText(ControlAs<QLineEdit>(kFccCodeId)->text());
            }
            return true;
        default:
            return CTrcSetupPage::SaveRow(row);
    }
}

// The channel flags belong to no page row, so SaveRow does not cover them; the shown frequency's
// relations are written here.
bool CTrcKeyingPage::OnSaved() {
    if (m_bKeyingInitialised && m_nShown >= 0) {
        StoreRelations(m_nShown);
    }
    return true;
}

// Rebuilds the list from the channel rows, which must hold the flags of `index` at that moment;
// callers pass m_nShown. Rows without a flag get no entry, and a stored relation that has no row
// is dropped.
void CTrcKeyingPage::StoreRelations(int index) {
    const CCardSetupSheet* sheet = CardSheet();
    CTrcInfo* card = Card();
    if (sheet == nullptr || card == nullptr || index < 0 ||
        static_cast<size_t>(index) >= card->m_freqList.size()) {
        return;
    }
    CFreqInfo& freq = *card->m_freqList[static_cast<size_t>(index)];
    freq.m_busyMuteList.clear();
    const CQelMap& map = sheet->WorkMap();
    const bool twoWay = map.m_qelInfo.m_wBusyMuteMethod == 2;
    const CCardDef* partner = nullptr;
    if (const std::string name = card->GetBackupName(); !name.empty()) {
        // The cast leaves the partner null when the named card is missing or is not a TRC, and
        // mirroring then covers this card alone.
        partner = dynamic_cast<const CTrcInfo*>(map.FindCard(name));
    }
    for (int i = 0; i < m_pChannels->count(); ++i) {
        const auto* entry = static_cast<const CKeyingEntry*>(m_pChannels->Entry(i));
        if (entry->AnyFlag()) {
            auto copy = std::make_unique<CBusyMuteInfo>();
            copy->CopyFrom(entry->m_busyMute);
            freq.m_busyMuteList.push_back(std::move(copy));
            // If frequency 0 here busies frequency 2 of another TRC, that card's frequency 2 gets
            // an entry for this card's frequency 0 with the same flags. The partner gets one with
            // the same index.
            if (twoWay) {
                SetReciprocal(entry->m_busyMute, *card, index);
                if (partner != nullptr) {
                    SetReciprocal(entry->m_busyMute, *partner, index);
                }
            }
        } else if (twoWay) {
            // The other card stops busying or muting this card, and its
            // partner, which it was given the same entry for.
            RemoveReciprocal(*entry, *card, index);
            if (partner != nullptr) {
                RemoveReciprocal(*entry, *partner, index);
            }
        }
    }
}

// Updates the mirrored entry if the other card already has one, so repeated storing does not pile
// up duplicates. A TRI fails the cast and is skipped, as is an index beyond the other card's
// frequencies.
void CTrcKeyingPage::SetReciprocal(const CBusyMuteInfo& entry, const CCardDef& card, int frequency) const {
    auto* other = dynamic_cast<CTrcInfo*>(CardSheet()->WorkMap().FindCardByData(entry));
    if (other == nullptr || entry.m_nFreqIndex >= other->m_freqList.size()) {
        return;
    }
    auto& list = other->m_freqList[entry.m_nFreqIndex]->m_busyMuteList;
    for (const auto& mirrored : list) {
        if (SameCard(*mirrored, card.m_card) && mirrored->m_nFreqIndex == static_cast<uint32_t>(frequency)) {
            mirrored->m_nLocalBusy = entry.m_nLocalBusy;
            mirrored->m_nLocalMute = entry.m_nLocalMute;
            mirrored->m_nCrossBusy = entry.m_nCrossBusy;
            mirrored->m_nCrossMute = entry.m_nCrossMute;
            return;
        }
    }
    auto added = std::make_unique<CBusyMuteInfo>();
    // The full copy comes first to bring the flags over; the lines after it replace the key so
    // that it names `card` and its frequency. In the reverse order the copy would overwrite that
    // key.
    added->CopyFrom(entry);
    added->CCardData::CopyFrom(card.m_card);
    added->m_nFreqIndex = static_cast<uint32_t>(frequency);
    added->m_nRcvrNumber = 0;
    list.push_back(std::move(added));
}

// Runs for every row without flags, so finding nothing to remove is normal. TRI rows and frequency
// indexes beyond the other card's list are ignored.
void CTrcKeyingPage::RemoveReciprocal(const CKeyingEntry& entry, const CCardDef& card, int frequency) const {
    auto* other = dynamic_cast<CTrcInfo*>(entry.m_pCard);
    if (other == nullptr || !entry.IsTrc() ||
        static_cast<size_t>(entry.m_nFreqIndex) >= other->m_freqList.size()) {
        return;
    }
    auto& list = other->m_freqList[static_cast<size_t>(entry.m_nFreqIndex)]->m_busyMuteList;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<CBusyMuteInfo>& mirrored) {
            return SameCard(*mirrored, card.m_card) &&
                   mirrored->m_nFreqIndex == static_cast<uint32_t>(frequency);
        });
    if (found != list.end()) {
        list.erase(found);
    }
}
