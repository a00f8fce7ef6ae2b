/*
 * Builds the TRI-EFJ sheet from two row tables, a factory page and a settings page that links the
 * card to other cards by name. The settings page fills its three lists from the sheet's work map
 * once the controls exist, and loading a row then searches its list for the stored name. Saving
 * takes two steps: SaveRow passes over the three lists, and OnSaved checks the patch pair before
 * it writes all the names. Name() decides which rows get this treatment.
 */
#include "editor/pages/cards/CTriEfjSetupSheet.h"

#include <QComboBox>

#include "editor/pages/cards/CFactoryCardPage.h"
#include "editor/pages/cards/CardRows.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

using namespace card_rows;

constexpr int kOperatorPositionId = 733;
constexpr int kPatchCard1Id = 734;
constexpr int kPatchCard2Id = 735;
// The leading space is part of the entry. OnSaved compares the list text with this constant, so
// both must keep the same spelling.
const QString kNone = QStringLiteral(" None");

const CPageTable& TriEfjTable() {
    // A local static is built at the first call and kept until the program ends, so the reference
    // handed to the page stays valid.
    static const CPageTable table{285, "TRI-EFJ", CCardSetupPage::GroupedSharedRows("TRI-EFJ", "Settings")};
    return table;
}

const CPageTable& TriEfjSettingsTable() {
    using page_rows::Custom;
    static const CPageTable table{
        277,
        "TRI-EFJ Setup",
        {
            CardName("TRI-EFJ"),
            Custom(kOperatorPositionId, ERowKind::textCombo, "Operator Position").Flags(kRowSorted),
            Custom(kPatchCard1Id, ERowKind::textCombo, "Patch Card 1 (TRC-EFJ)").Flags(kRowSorted),
            Custom(kPatchCard2Id, ERowKind::textCombo, "Patch Card 2 (TRC-EFJ)").Flags(kRowSorted),
            Real(736, "Select  Receive Level", &CTriEfjInfo::m_fSelectReceiveLevel, -35, 10)
                .Hint("-35 to 10 dBm"),
            Real(737, "Unselect Receive Level", &CTriEfjInfo::m_fUnselectReceiveLevel, -35, 10)
                .Hint("-35 to 10 dBm"),
            Real(738, "Transmit Level", &CTriEfjInfo::m_fTransmitLevel, -35, 10).Hint("-35 to 10 dBm"),
        },
    };
    return table;
}

// The settings page: the operator position among the PIC cards and the two
// patch cards among the TRC-EFJ cards; the names are taken once the levels
// passed, and the same patch card twice is refused.
class CTriEfjSettingsPage : public CCardSetupPage {
public:
    CTriEfjSettingsPage() : CCardSetupPage(TriEfjSettingsTable()) {}

protected:
    // LoadRow can only find a name that is already in the list, so the lists are filled here, as
    // soon as the controls exist.
    void OnControlsMade() override {
        CCardSetupPage::OnControlsMade();
        const CCardSetupSheet* sheet = CardSheet();
        if (sheet == nullptr) {
            return;
        }
        FillCardCombo(ControlAs<QComboBox>(kOperatorPositionId), sheet->WorkMap(), kCardTypePic, true);
        for (int id : {kPatchCard1Id, kPatchCard2Id}) {
            auto* combo = ControlAs<QComboBox>(id);
            FillCardCombo(combo, sheet->WorkMap(), kCardTypeTrcEfj, true);
            // Both patch lists get this extra entry, so a patch can be left unset; the operator
            // position list does not get it.
            combo_list::AddString(combo, kNone, true);
        }
    }

    void LoadRow(const CPageRow& row) override {
        std::string* name = Name(row.id);
        if (name == nullptr) {
            CCardSetupPage::LoadRow(row);
            return;
        }
        // The stored name exactly; the first entry for none or a name the
        // list lacks.
        auto* combo = ControlAs<QComboBox>(row.id);
        // An empty name skips the search. A hit is compared once more with ==, so an entry that
        // differs from the stored name, if only in case, does not count and entry 0 is selected
        // instead.
        const int found = name->empty() ? -1 : combo_list::FindStringExact(combo, ShownText(*name));
        combo_list::SetCurSel(combo, found >= 0 && combo->itemText(found) == ShownText(*name) ? found : 0);
    }

    bool SaveRow(const CPageRow& row) override {
        // True for a name row reports success without storing anything, since OnSaved stores it
        // later. Without a card Name() gives null and the row goes to the base class.
        return Name(row.id) != nullptr || CCardSetupPage::SaveRow(row);
    }

    bool OnSaved() override {
        CTriEfjInfo* card = Card();
        if (card == nullptr) {
            return true;
        }
        const QString patch1 = ControlAs<QComboBox>(kPatchCard1Id)->currentText();
        const QString patch2 = ControlAs<QComboBox>(kPatchCard2Id)->currentText();
        // Two lists both on " None" pass, while two on the same card name are refused. No name has
        // been written yet, so a refusal leaves all three as they were on the card.
        if (patch1 == patch2 && patch1 != kNone) {
            return Refuse(kPatchCard2Id, "Error: Patch Card 1 and Patch Card 2 are the same");
        }
        // Name() cannot give null in this loop: the card was checked above, and these three ids
        // are the ones it knows.
        for (int id : {kOperatorPositionId, kPatchCard1Id, kPatchCard2Id}) {
            *Name(id) = StoredComboText(ControlAs<QComboBox>(id)->currentText());
        }
        return true;
    }

private:
    CTriEfjInfo* Card() const { return dynamic_cast<CTriEfjInfo*>(ExchangeObject()); }
    // The card's name a list edits; null for another row.
    std::string* Name(int id) const {
        // The pointer returned leads into the card itself, so writing through it changes the card
        // directly.
        CTriEfjInfo* card = Card();
        if (card == nullptr) {
            return nullptr;
        }
        switch (id) {
            case kOperatorPositionId:
                return &card->m_strOperatorPosition;
            case kPatchCard1Id:
                return &card->m_strPatchCard1;
            case kPatchCard2Id:
                return &card->m_strPatchCard2;
            default:
                return nullptr;
        }
    }
};

}  // namespace

CTriEfjSetupSheet::CTriEfjSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("TRI-EFJ Setup"), parent, editorMap, request) {
    // The callable makes a new default card at each call, so the page needs no factory card kept
    // for it.
    m_pages.push_back(std::make_unique<CFactoryCardPage>(TriEfjTable(),
                                                         "Use factory settings for this TRI-EFJ card?",
                                                         [] { return std::make_unique<CTriEfjInfo>(); }));
    m_pages.push_back(std::make_unique<CTriEfjSettingsPage>());
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    SetTemplateCard(std::make_unique<CTriEfjInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

CTriEfjSetupSheet::~CTriEfjSetupSheet() = default;
