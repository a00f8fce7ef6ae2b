/*
 * Builds the TRC sheet and keeps three things in agreement: the card's frequency count, its
 * frequency list and the rows of the Keying page. A page hands over the count edit when it loses
 * the focus; the list grows at once, while shrinking is put off to a timer callback that reads the
 * count again. Keying rows are touched only once that page is initialised. Factory settings go
 * through the shared helper with a card that has no frequency.
 */
#include "editor/pages/cards/CTrcSetupSheet.h"

#include <algorithm>

#include <QLineEdit>
#include <QTimer>

#include "editor/pages/cards/CTrcKeyingPage.h"
#include "editor/pages/cards/CTrcSetupPage.h"
#include "editor/pages/cards/CardFactory.h"
#include "editor/pages/cards/TrcPageTables.h"
#include "editor/pages/engine/NumberText.h"
#include "model/cards/CTrcInfo.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

CTrcSetupSheet::CTrcSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("Transmit Receive Card Setup"), parent, editorMap, request) {
    using namespace trc_pages;
    for (const CPageTable* table :
         {&TrcTable(), &FunctionsTable(), &LevelsTable(), &MiscTable(), &AdvancedTable()}) {
        m_pages.push_back(std::make_unique<CTrcSetupPage>(*table));
    }
    auto keying = std::make_unique<CTrcKeyingPage>();
    // The vector owns the page; this plain pointer is taken first because the move below empties
    // the unique_ptr.
    m_pKeying = keying.get();
    m_pages.push_back(std::move(keying));
    m_pages.push_back(std::make_unique<CTrcSetupPage>(AniTable()));
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    SetTemplateCard(std::make_unique<CTrcInfo>(false));
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

// Defaulted here and not in the header, where CTrcSetupPage is only declared: destroying the
// unique_ptrs needs the full class.
CTrcSetupSheet::~CTrcSetupSheet() = default;

CTrcInfo* CTrcSetupSheet::Trc() const {
    return dynamic_cast<CTrcInfo*>(GetCardOrTemplate());
}

void CTrcSetupSheet::OnMaxFrequenciesLeft(CTrcSetupPage& page, QLineEdit& edit) {
    CTrcInfo* card = Trc();
    if (CardName().empty() || card == nullptr) {
        return;
    }
    const size_t had = card->m_freqList.size();
    const auto typed = ParseStrictInteger(edit.text().toStdString());
    if (!typed) {
        // Text that is no integer changes nothing on the card; the edit goes back to the number of
        // frequencies it has.
        edit.setText(QString::number(had));
        return;
    }
    // Typing 40 gives 16, and 0 or -3 gives 1. Clamping before the cast keeps a huge number from
    // wrapping when it is narrowed to 32 bits.
    const auto count = static_cast<int32_t>(std::clamp<int64_t>(*typed, 1, kMaxFrequencies));
    const int32_t before = card->m_nMaxFrequencies;
    edit.setText(QString::number(count));
    card->m_nMaxFrequencies = count;
    if (had < static_cast<size_t>(count)) {
        try {
            // With 2 frequencies and a count of 4, this appends the ones ending in F3 and F4.
            for (size_t n = had + 1; n <= static_cast<size_t>(count); ++n) {
                auto freq = std::make_unique<CFreqInfo>();
                freq->m_strName = CardName() + " F" + std::to_string(n);
                card->m_freqList.push_back(std::move(freq));
            }
        } catch (const std::bad_alloc&) {
            // When memory runs out midway, the list and the count both go back to their old
            // values, so the card is not left half grown.
            card->m_freqList.resize(had);
            card->m_nMaxFrequencies = before;
            edit.setText(QString::number(had));
            return;
        }
        if (m_pKeying->IsKeyingInitialised()) {
            for (size_t n = had; n < card->m_freqList.size(); ++n) {
                m_pKeying->AddFrequencyRow(static_cast<int>(n));
            }
        }
        if (page.IsInitialised()) {
            page.MarkModified();
        }
    } else if (had > static_cast<size_t>(count)) {
        if (page.IsInitialised()) {
            page.MarkModified();
        }
        // The Keying page may be storing the relations of a frequency that
        // goes: the list is cut once this event is done.
        QTimer::singleShot(0, this, [this] { DropSurplusFrequencies(); });
    }
}

void CTrcSetupSheet::DropSurplusFrequencies() {
    CTrcInfo* card = Trc();
    if (CardName().empty() || card == nullptr) {
        return;
    }
    // The count is read again, not carried over from the event: if it went from 10 to 4 and back
    // to 10 before this runs, nothing is cut.
    const auto count = static_cast<size_t>(std::clamp<int32_t>(card->m_nMaxFrequencies, 1, kMaxFrequencies));
    if (card->m_freqList.size() <= count) {
        return;
    }
    // The Keying page is prepared and loses its rows while the surplus entries still exist; the
    // resize comes last because it destroys them.
    if (m_pKeying->IsKeyingInitialised()) {
        m_pKeying->PrepareShrink(static_cast<int>(count));
        m_pKeying->RemoveFrequencyRows(static_cast<int>(count));
    }
    card->m_freqList.resize(count);
}

void CTrcSetupSheet::OnFactory(CTrcSetupPage& page) {
    // A new TRC has no frequency: the card loses its frequencies too.
    if (ApplyFactorySettings(*this, "Use factory settings for this Transmit/Receive card?", CTrcInfo(false),
                             0)) {
        // The card changed: a switch to another card asks to save it.
        page.MarkModified();
    }
}
