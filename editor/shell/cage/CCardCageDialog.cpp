/*
 * Shows the slots of a card cage rack as list rows and edits the cards in the CQelMap it was
 * given. Edits go straight into that map: ChangeCardType, ApplyName, ApplyComment and
 * ApplyTotalCages change it as controls change or lose focus, then rebuild the rows with FillList
 * and reload the edits with ShowSelection. The text members sit between map and controls, written
 * out by UpdateControls and read back by ReadControls. m_bLoading marks changes made by the code
 * itself, so that they are not taken for the user's. Rows point at cards in the map, so they must
 * be rebuilt after a card is replaced or removed.
 */
#include "editor/shell/cage/CCardCageDialog.h"

#include <cstdlib>

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/pages/cards/CCardSheetRequest.h"
#include "editor/shell/cage/CCardCageListBox.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/reports/CCardCagePrintDialog.h"
#include "model/CardSlots.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/NewCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CWaitCursor.h"
#include "widgets/ParentedDialog.h"

namespace {

// Used twice: as the limit of the name edits and again in ApplyName, which cuts the text to this
// length before trimming it.
constexpr int kMaxNameLength = 20;
constexpr int kMaxCommentLength = 220;

// Ties a text of the type box to its card type. The box holds texts alone, so a type is found by
// its text; a box index is not a card type.
struct CTypeText {
    const char* text;
    int type;
};
// In the order of the type box; the last two only under the trunking flag.
constexpr CTypeText kTypeTexts[] = {{"None", 0},
                                    {"TRC", kCardTypeTrc},
                                    {"PIC", kCardTypePic},
                                    {"TRI", kCardTypeTri},
                                    {"PIC-AD", kCardTypeAdc},
                                    {"TR-TEL", kCardTypeTrTel},
                                    {"QPL", kCardTypeQpl},
                                    {"QTI", kCardTypeQti},
                                    {"TRI-EFJ", kCardTypeTriEfj},
                                    {"TRC-EFJ", kCardTypeTrcEfj}};
// The count of leading entries of kTypeTexts that are offered when m_nEfjEnabled is 0. An entry
// added before the two EFJ ones must raise it, or the last plain type drops out of the box.
constexpr int kPlainTypeTexts = 8;

// The setup sheet command of each card type; 0 for none.
uint32_t SheetCommand(int cardType) {
    // A result of 0 makes OnDoubleClick do nothing, which is what happens for an empty slot, whose
    // placeholder card has type 0.
    switch (cardType) {
        case kCardTypeTrc:
            return kCmdTrcSetup;
        case kCardTypePic:
            return kCmdPositionSetup;
        case kCardTypeTri:
            return kCmdTriSetup;
        case kCardTypeAdc:
            return kCmdAudioDistSetup;
        case kCardTypeTriEfj:
            return kCmdTriEfjSetup;
        case kCardTypeTrcEfj:
            return kCmdTrcEfjSetup;
        case kCardTypeTrTel:
            return kCmdTrTelSetup;
        case kCardTypeQpl:
            return kCmdQplSetup;
        case kCardTypeQti:
            return kCmdQtiSetup;
        default:
            return 0;
    }
}

// Cards whose lines each have a name. For these ApplyName compares with the line's name instead of
// the card's name in the map, and adds a line letter to a generated name.
bool HasSections(int cardType) {
    return cardType == kCardTypeTri || cardType == kCardTypeQpl || cardType == kCardTypeQti;
}

// Line cards with four list rows, one for each line; ChangeCardType keeps them out of cages that
// hold channel cards.
bool IsFourLine(int cardType) {
    return cardType == kCardTypeQpl || cardType == kCardTypeQti;
}

// Expects numbers counted from 1, while the cards store them from 0: m_wCage 0 and m_wSlot 4 are
// passed as 1 and 5 and give "Cage01Slot05".
std::string PlaceName(int cage, int slot) {
    return QString::asprintf("Cage%02dSlot%02d", cage, slot).toStdString();
}

// The model keeps its text in code page 1252 and the widgets keep Unicode, so each model string
// shown in an edit passes through here.
QString ToQt(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// The way back from ToQt, needed before a typed text is compared with a model string or stored;
// comparing the raw UTF-8 would make accented names look changed.
std::string FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QLineEdit* AddReadOnly(QWidget* parent, const char* id) {
    auto* edit = AddControl<QLineEdit>(parent, id);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

// Keeps a reference to workMap, not a copy, so the map must outlive the dialog. The signals are
// connected before the controls are filled, which is why the filling below runs under m_bLoading.
CCardCageDialog::CCardCageDialog(CQelMap& workMap, CCardCageServices services, QWidget* parent)
    : QDialog(parent), m_workMap(workMap), m_services(std::move(services)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Card Cage Assignment"));
    auto* layout = new QHBoxLayout(this);

    // The list with its headers and hint.
    auto* left = new QVBoxLayout;
    m_wndList = AddControl<CCardCageListBox>(this, "354");
    m_wndList->setMinimumSize(460, 320);
    left->addWidget(m_wndList->HeaderBar());
    left->addWidget(m_wndList);
    auto* hint = new QLabel(QStringLiteral("TO SET UP A CARD,\rDOUBLE CLICK ON THE CARD IN THE LIST"), this);
    left->addWidget(hint);
    layout->addLayout(left, 1);

    // The selected place and its card.
    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Total Cages"), this), row, 0);
    m_editTotalCages = AddControl<QLineEdit>(this, "358");
    grid->addWidget(m_editTotalCages, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cage"), this), row, 0);
    m_editCage = AddReadOnly(this, "356");
    grid->addWidget(m_editCage, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Slot"), this), row, 0);
    m_editSlot = AddReadOnly(this, "264");
    grid->addWidget(m_editSlot, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Card Type"), this), row, 0);
    m_wndType = AddControl<QComboBox>(this, "355");
    grid->addWidget(m_wndType, row++, 1);
    m_labelName1 = AddControl<QLabel>(this, "562", QStringLiteral("Name:"));
    m_editNames[0] = AddControl<QLineEdit>(this, "559");
    grid->addWidget(m_labelName1, row, 0);
    grid->addWidget(m_editNames[0], row++, 1);
    m_labelName2 = AddControl<QLabel>(this, "563", QStringLiteral("Name RX2:"));
    m_editNames[1] = AddControl<QLineEdit>(this, "560");
    grid->addWidget(m_labelName2, row, 0);
    grid->addWidget(m_editNames[1], row++, 1);
    m_labelName3 = AddControl<QLabel>(this, "564", QStringLiteral("Name RX3:"));
    m_editNames[2] = AddControl<QLineEdit>(this, "561");
    grid->addWidget(m_labelName3, row, 0);
    grid->addWidget(m_editNames[2], row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Comment:"), this), row, 0);
    m_editComment = AddControl<QLineEdit>(this, "357");
    grid->addWidget(m_editComment, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("PIC Cards"), this), row, 0);
    m_editPic = AddReadOnly(this, "359");
    grid->addWidget(m_editPic, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("TRI Cards"), this), row, 0);
    m_editTri = AddReadOnly(this, "361");
    grid->addWidget(m_editTri, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("TRC Cards"), this), row, 0);
    m_editTrc = AddReadOnly(this, "360");
    grid->addWidget(m_editTrc, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("PIC-AD Cards"), this), row, 0);
    m_editPicAd = AddReadOnly(this, "363");
    grid->addWidget(m_editPicAd, row++, 1);
    right->addLayout(grid);
    right->addStretch(1);

    // The buttons. Enter applies the number of cages, so none is default.
    auto* save = AddControl<QPushButton>(this, "565", QStringLiteral("Save"));
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    auto* advanced = AddControl<QPushButton>(this, "480", QStringLiteral("Advanced Setup..."));
    // The print button has no id of its own in the dialog's template.
    auto* print = AddControl<QPushButton>(this, "print", QStringLiteral("Print..."));
    auto* help = AddControl<QPushButton>(this, "224", QStringLiteral("Help"));
    for (QPushButton* button : {save, cancel, advanced, print, help}) {
        button->setAutoDefault(false);
        right->addWidget(button);
    }
    layout->addLayout(right);
    m_wndList->setWhatsThis(QStringLiteral(
        "Every slot of every cage: its card type, name and when it last changed. Select a row to edit it "
        "at the right; double-click a card to open its setup sheet."));
    m_editTotalCages->setWhatsThis(
        QStringLiteral("Total Cages: how many card cages the rack has (1 to 16); Enter applies it."));
    m_wndType->setWhatsThis(
        QStringLiteral("Card Type: the card in the selected slot. Radio cards and telephone line cards "
                       "cannot share a cage."));
    m_editComment->setWhatsThis(QStringLiteral("Comment: a note on the selected card or line."));
    save->setWhatsThis(QStringLiteral("Save: keeps the assignment and writes the system map."));
    cancel->setWhatsThis(QStringLiteral("Cancel: forgets the changes made here."));
    advanced->setWhatsThis(QStringLiteral("Advanced Setup: the settings of the whole system."));
    print->setWhatsThis(QStringLiteral("Print: prints the assignment of every cage."));
    help->setWhatsThis(QStringLiteral("Help: opens the editor's help on the setup sheets."));

    // Takes over the edit texts and closes. The map is not written here, since the handlers of the
    // separate controls have changed it already.
    connect(save, &QPushButton::clicked, this, [this] {
        ReadControls();
        accept();
    });
    // Rejecting undoes nothing in the map. Dropping the changes is up to whoever supplied it, for
    // example by passing a working copy.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(advanced, &QPushButton::clicked, this, &CCardCageDialog::OnAdvancedSetup);
    connect(print, &QPushButton::clicked, this, &CCardCageDialog::OnPrint);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_services.postCommand) {
            m_services.postCommand(kCmdHelpIndex);
        }
    });
    // Code that moves the current row sets m_bLoading and then calls ShowSelection itself; without
    // the test the selection would be loaded twice, or while the list is half built.
    connect(m_wndList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_bLoading) {
            ShowSelection();
        }
    });
    connect(m_wndList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnDoubleClick(m_wndList->row(item)); });
    connect(m_wndType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bLoading) {
            ChangeCardType();
        }
    });
    // The name, comment and cage count edits have no change signal connected; their text is
    // applied when eventFilter sees them lose focus.
    for (QLineEdit* edit : m_editNames) {
        edit->installEventFilter(this);
    }
    m_editComment->installEventFilter(this);
    m_editTotalCages->installEventFilter(this);

    // Initialisation.
    m_editTotalCages->setMaxLength(3);
    for (QLineEdit* edit : m_editNames) {
        edit->setMaxLength(kMaxNameLength);
    }
    m_editComment->setMaxLength(kMaxCommentLength);
    m_wndList->SetCardMap(&m_workMap);
    // The rows and the headers below get the same five positions. Change both together, or the
    // titles no longer stand over their columns.
    m_wndList->SetTabStops({1, 7, 11, 19, 36});
    const QColor grey(0xC0, 0xC0, 0xC0);
    std::vector<CColumnHeader> headers;
    for (const auto& [text, format] :
         {std::pair{"Cage", 0x2002}, std::pair{"Slot", 0x2002}, std::pair{"Type", 0}, std::pair{"Name", 0},
          std::pair{"Last Modified", 0}}) {
        headers.push_back(CColumnHeader{QString::fromLatin1(text), Qt::black, grey, format, {}});
    }
    m_wndList->SetColumnHeaders({1, 7, 11, 19, 36}, std::move(headers));
    // Adding the first item to an empty combo box makes it current and signals the change, which
    // would run ChangeCardType before the list has any rows.
    m_bLoading = true;
    const int typeTexts =
        m_workMap.m_qelInfo.m_nEfjEnabled != 0 ? static_cast<int>(std::size(kTypeTexts)) : kPlainTypeTexts;
    for (int i = 0; i < typeTexts; ++i) {
        m_wndType->addItem(QString::fromLatin1(kTypeTexts[i].text));
    }
    m_bLoading = false;
    FillList(false);
    m_wndList->setFocus();
    // The first row is set under the guard so that the selection is loaded once, by the
    // ShowSelection call below, which also sets m_nSel from the list's current row.
    m_bLoading = true;
    m_wndList->setCurrentRow(0);
    m_bLoading = false;
    m_nSel = -1;
    ShowSelection();
}

CCardCageDialog::~CCardCageDialog() {
    // The controls go after this object's own members: nothing they signal
    // may reach it any more.
    m_wndList->disconnect(this);
    m_wndType->disconnect(this);
    // The event filters go before the controls they watch.
    for (QLineEdit* edit : m_editNames) {
        edit->removeEventFilter(this);
    }
    m_editComment->removeEventFilter(this);
    m_editTotalCages->removeEventFilter(this);
}

// Searches the whole table, even the entries the box leaves out. An unknown text gives 0, the same
// as "None".
int CCardCageDialog::CardTypeOfText(const QString& text) {
    for (const CTypeText& entry : kTypeTexts) {
        if (text == QLatin1String(entry.text)) {
            return entry.type;
        }
    }
    return 0;
}

// The reverse of CardTypeOfText; a type without an entry in the table is shown as "None".
QString CCardCageDialog::TextOfCardType(int cardType) {
    for (const CTypeText& entry : kTypeTexts) {
        if (entry.type == cardType) {
            return QString::fromLatin1(entry.text);
        }
    }
    return QStringLiteral("None");
}

// Turns focus changes into edits: a name edit gaining focus picks the matching row, and an edit
// losing focus applies its text. The event is always passed on to QDialog, so the edits still
// handle their own focus. The early return for other event types is what makes the cast to
// QFocusEvent valid.
bool CCardCageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
        return QDialog::eventFilter(watched, event);
    }
    // Focus that leaves with the window (a message box, another window)
    // comes back to the same control: nothing to apply.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return QDialog::eventFilter(watched, event);
    }
    const bool in = event->type() == QEvent::FocusIn;
    for (int i = 0; i < 3; ++i) {
        if (watched == m_editNames[static_cast<size_t>(i)]) {
            if (in) {
                OnNameFocus(i);
            } else {
                ApplyName(i);
            }
        }
    }
    if (!in && watched == m_editComment) {
        ApplyComment();
    }
    // ApplyTotalCages moves the focus to the list while it works, which takes it from this edit;
    // m_bApplying keeps that focus change from starting a second run inside the first.
    if (!in && watched == m_editTotalCages && !m_bApplying) {
        ApplyTotalCages();
    }
    return QDialog::eventFilter(watched, event);
}

void CCardCageDialog::keyPressEvent(QKeyEvent* event) {
    // Enter, the dialog's OK action, applies the number of cages.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Runs whichever edit has the focus, and does nothing if the count is unchanged. Returning
        // keeps Enter from QDialog, while other keys such as Escape still reach it.
        ApplyTotalCages();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Copies the members into the controls, overwriting whatever was typed there. The type box is not
// included; SelectTypeText sets it. m_bLoading is cleared at the end rather than restored, so a
// caller that still needs it must set it again.
void CCardCageDialog::UpdateControls() {
    m_bLoading = true;
    m_editTotalCages->setText(m_strTotalCages);
    m_editCage->setText(QString::number(m_nCage));
    m_editSlot->setText(QString::number(m_nSlot));
    m_editComment->setText(m_strComment);
    for (size_t i = 0; i < m_editNames.size(); ++i) {
        m_editNames[i]->setText(m_strNames[i]);
    }
    m_editPic->setText(QString::number(m_nPicCount));
    m_editTri->setText(QString::number(m_nTriCount));
    m_editTrc->setText(QString::number(m_nTrcCount));
    m_editPicAd->setText(QString::number(m_nPicAdCount));
    m_bLoading = false;
}

// Reads back just the fields the user can type in; cage, slot and the card counts are read-only
// and come from the map.
void CCardCageDialog::ReadControls() {
    m_strTotalCages = m_editTotalCages->text();
    m_strComment = m_editComment->text();
    for (size_t i = 0; i < m_editNames.size(); ++i) {
        m_strNames[i] = m_editNames[i]->text();
    }
}

// Rebuilds the rows and card counts from the map. The old rows go away, so an item, or an empty
// slot's placeholder card, fetched from the list before this call must not be used after it. With
// keepSelection false the caller has to choose a row itself.
void CCardCageDialog::FillList(bool keepSelection) {
    const CWaitCursor wait;
    const int top = m_wndList->verticalScrollBar()->value();
    const int selected = m_wndList->currentRow();
    m_bLoading = true;
    m_wndList->setUpdatesEnabled(false);
    m_wndList->ResetContent();

    CQelInfo& info = m_workMap.m_qelInfo;
    // One counter for each card type from 0 to 10. A type outside that range is left out of the
    // counts.
    std::array<int, 11> counts{};
    // A count beyond the rack's size (a damaged file) lists the sixteen cages.
    const int cages = std::min<int>(info.m_wCageCount, kMaxCages);
    for (int cage = 0; cage < cages; ++cage) {
        for (int slot = 0; slot < kSlotsPerCage; ++slot) {
            CCardDef* card = m_workMap.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
            if (card == nullptr) {
                // An empty slot gets a placeholder card of type 0 that belongs to its row and not
                // to the map. It gives the edit handlers a cage and slot to read, and ContainsCard
                // tells it from a stored card.
                auto empty = NewCardDef(0);
                empty->m_card.m_wCage = static_cast<uint16_t>(cage);
                empty->m_card.m_wSlot = static_cast<uint16_t>(slot);
                m_wndList->AddEntry(std::make_unique<CCageListItem>(std::move(empty), 0));
                ++counts[0];
                continue;
            }
            const int type = card->GetCardType();
            if (type >= 0 && type < static_cast<int>(counts.size())) {
                ++counts[static_cast<size_t>(type)];
            }
            // A CIC card is counted but gets no row. Together with the cards of several rows this
            // means a row number cannot be computed from cage and slot; go by the row's item.
            if (type == kCardTypeCic) {
                continue;
            }
            // Sections count from 1: a TRI gives rows 1 to 3, a QPL or QTI rows 1 to 4. Other
            // cards get a single row with section 0, meaning the card as a whole.
            const int sections = type == kCardTypeTri ? 3 : IsFourLine(type) ? 4 : 0;
            if (sections == 0) {
                m_wndList->AddEntry(std::make_unique<CCageListItem>(card, 0));
            }
            for (int section = 1; section <= sections; ++section) {
                m_wndList->AddEntry(std::make_unique<CCageListItem>(card, section));
            }
        }
    }
    // The loop is bound by the map's array, which therefore must not have more entries than
    // counts. ChangeCardType relies on these numbers to find an assigned PIC-AD.
    for (size_t type = 0; type < info.m_wCardCount.size(); ++type) {
        info.m_wCardCount[type] = static_cast<uint16_t>(counts[type]);
    }
    m_strTotalCages = QString::number(info.m_wCageCount);
    m_nCages = info.m_wCageCount;
    m_nPicCount = counts[kCardTypePic];
    m_nTriCount = counts[kCardTypeTri];
    m_nTrcCount = counts[kCardTypeTrc];
    m_nPicAdCount = counts[kCardTypeAdc];

    // The selection is kept by row number, which is right only while each slot keeps its number of
    // rows. Name and comment edits do; a changed card type or cage count may not, so those callers
    // pass false.
    if (keepSelection && selected >= 0 && selected < m_wndList->count()) {
        m_wndList->setCurrentRow(selected);
    }
    m_wndList->setUpdatesEnabled(true);
    // Comes after setCurrentRow, which may scroll the list to show the row and would undo the
    // restored position.
    m_wndList->verticalScrollBar()->setValue(top);
    m_bLoading = false;
}

// Sets the box without running ChangeCardType. A text the box does not offer, such as "TRI-EFJ"
// while m_nEfjEnabled is 0, is not found and shows the first entry, "None".
void CCardCageDialog::SelectTypeText(int cardType) {
    m_bLoading = true;
    const int index = m_wndType->findText(TextOfCardType(cardType));
    m_wndType->setCurrentIndex(index >= 0 ? index : 0);
    m_bLoading = false;
}

// Loads the current row into the members and controls, falling back to the first row when none is
// current. Any text not yet applied is replaced, so this also serves to put back the stored values
// after a refused edit.
void CCardCageDialog::ShowSelection() {
    int row = m_wndList->currentRow();
    if (row < 0 && m_wndList->count() > 0) {
        row = 0;
    }
    m_bLoading = true;
    m_wndList->setCurrentRow(row);
    m_bLoading = false;
    m_nSel = row;
    const CCageListItem* item = m_wndList->Item(row);
    const CCardDef* card = item != nullptr ? item->m_pCard : nullptr;
    const bool tri = card != nullptr && card->GetCardType() == kCardTypeTri;
    if (card != nullptr) {
        const int section = item->m_nSection;
        m_nCage = card->m_card.m_wCage + 1;
        m_nSlot = card->m_card.m_wSlot + 1;
        SelectTypeText(card->GetCardType());
        m_strNames = {ToQt(card->GetLineName(IsFourLine(card->GetCardType()) ? section : 1, &m_workMap)),
                      QString(), QString()};
        if (tri) {
            m_strNames[1] = ToQt(card->GetLineName(2, &m_workMap));
            m_strNames[2] = ToQt(card->GetLineName(3, &m_workMap));
        }
        m_strComment = ToQt(card->GetLineComment(section));
    }
    m_labelName1->setText(tri ? QStringLiteral("Name RX1:") : QStringLiteral("Name:"));
    for (QWidget* widget : {static_cast<QWidget*>(m_labelName2), static_cast<QWidget*>(m_editNames[1]),
                            static_cast<QWidget*>(m_labelName3), static_cast<QWidget*>(m_editNames[2])}) {
        widget->setVisible(tri);
    }
    UpdateControls();
}

// Replaces the card in the selected slot with a new one of the chosen type. Place, name and the
// selected line's comment are carried over and the time is set to now; the rest is what NewCardDef
// supplies. An empty slot takes the same path, with its placeholder as the old card.
void CCardCageDialog::ChangeCardType() {
    const CCageListItem* item = m_wndList->Item(m_wndList->currentRow());
    if (item == nullptr) {
        return;
    }
    const int type = CardTypeOfText(m_wndType->currentText());
    CCardDef* old = item->m_pCard;
    const int section = item->m_nSection;
    const int row = m_wndList->currentRow();
    // Without this, choosing the present type again would replace the card with a blank one and
    // lose its settings.
    if (type == old->GetCardType()) {
        return;
    }
    const uint16_t cage = old->m_card.m_wCage;
    const uint16_t slot = old->m_card.m_wSlot;
    // One PIC-AD is allowed in the whole map, not one per cage. The count dates from the last
    // FillList, which runs after each stored change here.
    if (type == kCardTypeAdc && m_workMap.m_qelInfo.m_wCardCount[kCardTypeAdc] > 0) {
        CMessageBox::Show("Already assigned a PIC-AD card.", kCaption, MessageButtons::Ok,
                          MessageIcon::Information);
        SelectTypeText(old->GetCardType());
        return;
    }
    // "None" is in neither group and passes both cage tests, so the other cards in the cage do not
    // prevent a change to it.
    const bool channelType = type == kCardTypeTrc || type == kCardTypePic || type == kCardTypeTri ||
                             type == kCardTypeAdc || type == kCardTypeTrTel;
    if (channelType && m_workMap.CageHasLineCards(cage)) {
        CMessageBox::Show("Cannot assign this card type to a telephone style card cage", kAppTitle);
        return;
    }
    if (IsFourLine(type) && m_workMap.CageHasChannelCards(cage)) {
        CMessageBox::Show("Cannot assign this type of card to a radio style card cage", kAppTitle);
        return;
    }

    std::unique_ptr<CCardDef> card = NewCardDef(type);
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    card->SetCardType(type);
    const CTime now = CTime::GetCurrentTime();
    card->SetLineComment(old->GetLineComment(section), 1);
    card->SetLineTime(now, 1);

    // A slot that already has a name keeps it through the change. One without gets a name from its
    // place, such as "Cage01Slot05" for cage 1, slot 5.
    std::string name = m_workMap.CardNameAt(cage, slot);
    if (name.empty() && type != 0) {
        name = PlaceName(cage + 1, slot + 1);
        // A generated name another card already uses would replace that card.
        if (RefuseTakenName(name, -1, *old, nullptr, QString())) {
            SelectTypeText(old->GetCardType());
            return;
        }
    }
    card->SetLineName(name, 0);
    if (type == kCardTypeTri) {
        card->SetLineName(name, 1);
        card->SetLineName(name + "B", 2);
        card->SetLineName(name + "C", 3);
    } else if (IsFourLine(type)) {
        static const char* const kLetters[] = {"", "B", "C", "D"};
        for (int line = 1; line <= 4; ++line) {
            card->SetLineName(name + kLetters[line - 1], line);
        }
    } else if (auto* trc = DynamicDowncast<CTrcInfo>(card.get());
               trc != nullptr && !trc->m_freqList.empty()) {
        trc->m_freqList[0]->m_strName = name + " F1";
    }
    // Only a change to "None" can arrive here without a name, since other types were given one
    // above. The map stores cards by name, so there is nothing to store it under.
    if (name.empty()) {
        return;
    }
    // The card now under this name may have a backup partner that refers back to it. A partner of
    // the old card's type is released, as it would otherwise stay paired with a card of another
    // type.
    if (const CCardDef* held = m_workMap.m_qelInfo.LookupCard(name)) {
        const std::string partnerName = held->GetBackupName();
        CCardDef* partner = partnerName.empty() ? nullptr : m_workMap.FindCard(partnerName);
        if (partner != nullptr && partner->GetCardType() == old->GetCardType()) {
            partner->SetBackupName("");
        }
    }
    // The new card replaces what the name held only once it is stored.
    if (!m_workMap.SetCard(name, std::move(card))) {
        return;
    }

    FillList(false);
    m_bLoading = true;
    // Goes to the slot's first row, as the new card may have fewer rows. With section 3 at row 12
    // this gives 12 - 3 + 1 = 10. Rows above the slot have not moved, and row and section were
    // copied before the old card was replaced.
    m_wndList->setCurrentRow(section > 0 ? row - section + 1 : row);
    m_bLoading = false;
    ShowSelection();
}

// True tells the caller to stop, for one of two reasons: the name is already this place's own,
// which passes silently, or it is in use, which shows a message. A section of -1 accepts a match
// with any line of the card at this place. With a null edit there is no text to put back.
bool CCardCageDialog::RefuseTakenName(const std::string& name, int section, const CCardDef& card,
                                      QLineEdit* edit, const QString& oldName) {
    int match = 0;
    const CCardDef* other = m_workMap.FindCard(name, &match);
    if (other == nullptr) {
        return false;
    }
    // The same place is not enough when a section is given: a name held by another line of the
    // same card is refused too, so two receivers of a TRI cannot share one.
    const bool elsewhere = other->m_card.CompareLocation(card.m_card.m_wCage, card.m_card.m_wSlot) != 0;
    if (!elsewhere && (section < 0 || match == section)) {
        return true;  // the name is this place's own: nothing to change
    }
    static const char* const kPrefixes[] = {" ", "TRC at ", "PIC at ", "TRI at "};
    const int type = other->GetCardType();
    // The table is indexed by card type, and types above 3 get the blank prefix. For type 3 with
    // m_wCage 1 and m_wSlot 2 the text reads "TRI at cage 2-slot 3."
    const char* prefix = type >= 0 && type <= 3 ? kPrefixes[type] : " ";
    const std::string text = "\"" + name + "\"\nhas already been assigned to " +
                             QString::asprintf("%scage %d-slot %d.\n", prefix, other->m_card.m_wCage + 1,
                                               other->m_card.m_wSlot + 1)
                                 .toStdString() +
                             "Please use a different name for current slot.";
    CMessageBox::Show(text, kCaption, MessageButtons::Ok, MessageIcon::Warning);
    // The old name is put back and the focus returned, so the user can try again from a valid
    // state.
    if (edit != nullptr) {
        m_bLoading = true;
        edit->setText(oldName);
        m_bLoading = false;
        edit->setFocus();
    }
    return true;
}

// Applies name edit 0, 1 or 2 to the selected card. An emptied name on a card with a type is
// replaced by one made from its place; on a slot of type 0 nothing is stored and the reload shows
// the old state again.
void CCardCageDialog::ApplyName(int edit) {
    if (m_bLoading) {
        return;
    }
    const CCageListItem* item = m_wndList->Item(m_wndList->currentRow());
    if (item == nullptr) {
        return;
    }
    CCardDef* card = item->m_pCard;
    const int type = card->GetCardType();
    // The second and third name edits stand only for a TRI's receivers.
    if (edit > 0 && type != kCardTypeTri) {
        return;
    }
    // On a TRI the edit decides the line, so edit 2 is section 3 whichever row is selected. On a
    // QPL or QTI the row decides, and for other cards 0 means the card's own name.
    const int section = type == kCardTypeTri ? edit + 1 : IsFourLine(type) ? item->m_nSection : 0;
    QLineEdit* control = m_editNames[static_cast<size_t>(edit)];
    std::string name = FromQt(control->text().left(kMaxNameLength).trimmed());
    const uint16_t cage = card->m_card.m_wCage;
    const uint16_t slot = card->m_card.m_wSlot;
    const std::string oldName =
        HasSections(type) ? card->GetLineName(section, &m_workMap) : m_workMap.CardNameAt(cage, slot);
    // An unchanged name changes nothing, not even the time of the last change.
    if (name == oldName && !name.empty()) {
        return;
    }
    if (!name.empty() && RefuseTakenName(name, section, *card, control, ToQt(oldName))) {
        return;
    }
    if (name.empty() && type != 0) {
        static const char* const kLetters[] = {"", "A", "B", "C", "D"};
        name = PlaceName(cage + 1, slot + 1) +
               (HasSections(type) && section >= 1 && section <= 4 ? kLetters[section] : "");
        // The edit is still empty at this point, so ShowSelection is needed to bring the stored
        // name back into it.
        if (name == oldName || RefuseTakenName(name, section, *card, control, ToQt(oldName))) {
            ShowSelection();
            return;
        }
    }
    const CTime now = CTime::GetCurrentTime();
    if (!m_workMap.ContainsCard(card)) {
        // An empty slot gets a card of no type under the name.
        if (!name.empty()) {
            auto named = NewCardDef(0);
            named->m_card.m_wCage = cage;
            named->m_card.m_wSlot = slot;
            named->SetLineTime(now, 1);
            m_workMap.SetCard(name, std::move(named));
        }
    } else if (!name.empty()) {
        card->SetLineName(name, section);
        card->SetLineTime(now, section);
        if (section <= 1 && !oldName.empty()) {
            m_workMap.RenameCard(oldName, name);
        }
    }
    FillList(true);
    ShowSelection();
}

// Stores the comment of the selected row. Clearing it on a stored card is a change like any other,
// while an empty comment on an empty slot creates nothing.
void CCardCageDialog::ApplyComment() {
    if (m_bLoading) {
        return;
    }
    const CCageListItem* item = m_wndList->Item(m_wndList->currentRow());
    if (item == nullptr) {
        return;
    }
    const std::string comment = FromQt(m_editComment->text().left(kMaxCommentLength - 1).trimmed());
    const uint16_t cage = item->m_pCard->m_card.m_wCage;
    const uint16_t slot = item->m_pCard->m_card.m_wSlot;
    const CTime now = CTime::GetCurrentTime();
    if (CCardDef* card = m_workMap.FindCardAt(cage, slot)) {
        // An unchanged comment leaves the time of the last change.
        if (card->GetLineComment(item->m_nSection) == comment) {
            return;
        }
        card->SetLineComment(comment, item->m_nSection);
        card->SetLineTime(now, item->m_nSection);
    } else if (!comment.empty()) {
        // A comment needs a card to hold it, so an empty slot gets one of type 0 under its place
        // name, for example "Cage01Slot05".
        const std::string name = PlaceName(cage + 1, slot + 1);
        if (RefuseTakenName(name, -1, *item->m_pCard, nullptr, QString())) {
            return;
        }
        m_strNames[0] = ToQt(name);
        auto card = NewCardDef(0);
        card->m_card.m_wCage = cage;
        card->m_card.m_wSlot = slot;
        card->SetLineComment(comment, 1);
        card->SetLineTime(now, 1);
        m_workMap.SetCard(name, std::move(card));
    } else {
        return;
    }
    FillList(true);
    ShowSelection();
}

// Reached by Enter and by leaving the edit. It checks the number, asks before assigned slots are
// lost, then removes the cards beyond the new end and rebuilds the list. Each way out must clear
// m_bApplying, or leaving the edit would no longer apply a count.
void CCardCageDialog::ApplyTotalCages() {
    m_bApplying = true;
    // Kept because ReadControls overwrites the member. ReadControls also picks up names and
    // comments still being typed, so UpdateControls on the refusal path writes them back
    // unchanged.
    const QString old = m_strTotalCages;
    ReadControls();
    const QString text = m_strTotalCages.trimmed();
    // atoi gives 0 for text that does not start with a number, which then fails the test for at
    // least one cage; "12a" counts as 12.
    const int cages = std::atoi(text.toLatin1().constData());
    if (text.isEmpty() || cages == m_nCages) {
        m_bApplying = false;
        return;
    }
    if (cages < 1 || cages > kMaxCages) {
        m_strTotalCages = old;
        CMessageBox::Show(cages > 0
                              ? QString::asprintf("Must have no more than %d cages.", kMaxCages).toStdString()
                              : std::string("Must have at least 1 cage."),
                          kCaption);
        UpdateControls();
        m_bApplying = false;
        return;
    }
    if (cages < m_nCages) {
        bool assigned = false;
        // Cages count from 0 here and from 1 on screen. Going from 6 to 4 checks cages 4 and 5,
        // and the warning speaks of Cage #5 and above.
        for (int cage = cages; cage < m_nCages && !assigned; ++cage) {
            for (int slot = 0; slot < kSlotsPerCage && !assigned; ++slot) {
                assigned =
                    !m_workMap.CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot)).empty();
            }
        }
        if (assigned && CMessageBox::Show(
                            QString::asprintf("Warning:  Some slots in Cage #%d and above had been "
                                              "assigned.  Their assignment information will be "
                                              "erased.",
                                              cages + 1)
                                .toStdString(),
                            kCaption, MessageButtons::OkCancel, MessageIcon::Information, IDCANCEL) != IDOK) {
            // Any answer but OK leaves the map as it was. ShowSelection then writes the old count
            // back into the edit along with the selected card.
            m_strTotalCages = old;
            m_bLoading = true;
            m_wndList->setCurrentRow(m_nSel);
            m_bLoading = false;
            m_nSel = -1;
            ShowSelection();
            m_bApplying = false;
            return;
        }
    }
    // Has to be worked out before m_nCages takes the new value below.
    const bool fewer = cages < m_nCages;
    const int selected = m_nSel;
    m_nCages = cages;
    m_workMap.m_qelInfo.m_wCageCount = static_cast<uint16_t>(cages);
    // The names are collected first because RemoveCard changes the collection that the loop walks
    // through.
    std::vector<std::string> gone;
    for (const auto& [name, card] : m_workMap.m_qelInfo.Cards()) {
        if (card->m_card.m_wCage >= cages) {
            gone.push_back(name);
        }
    }
    for (const std::string& name : gone) {
        m_workMap.RemoveCard(name);
    }
    FillList(false);
    m_wndList->setFocus();
    m_bLoading = true;
    // With fewer cages the old row may be gone, so the first one is taken. Added cages come at the
    // end of the list, so otherwise the old row number still means the same slot.
    m_wndList->setCurrentRow(fewer || selected >= m_wndList->count() ? 0 : selected);
    m_bLoading = false;
    m_nSel = -1;
    ShowSelection();
    m_bApplying = false;
}

// Makes the selected row follow the name edit on a TRI, so that the comment shown belongs to the
// receiver being named. Other cards need no move.
void CCardCageDialog::OnNameFocus(int edit) {
    const CCageListItem* item = m_wndList->Item(m_wndList->currentRow());
    if (item == nullptr || item->m_pCard->GetCardType() != kCardTypeTri) {
        return;
    }
    // Steps back to the card's first row and then forward to the edit's receiver: at row 12 with
    // section 3, edit 0 gives 12 - 3 + 0 + 1 = 10.
    const int row = m_wndList->currentRow() - item->m_nSection + edit + 1;
    if (row != m_wndList->currentRow()) {
        m_bLoading = true;
        m_wndList->setCurrentRow(row);
        m_bLoading = false;
        ShowSelection();
    }
}

void CCardCageDialog::OnDoubleClick(int row) {
    const CCageListItem* item = m_wndList->Item(row);
    if (item == nullptr) {
        return;
    }
    const uint32_t command = SheetCommand(item->m_pCard->GetCardType());
    if (command == 0 || !m_services.postCardSheet) {
        return;
    }
    // The request names the card's line instead of pointing at the card, together with the map to
    // look it up in, so the map must stay valid until the request has been handled.
    m_services.postCardSheet(
        command, CCardSheetRequest{&m_workMap, item->m_pCard->GetLineName(item->m_nSection, &m_workMap)});
}

void CCardCageDialog::OnAdvancedSetup() {
    if (m_services.dialogs != nullptr) {
        m_services.dialogs->AdvancedSetup(this, m_workMap, m_services.setupHints);
    }
}

void CCardCageDialog::OnPrint() {
    if (m_services.dialogs != nullptr) {
        // Prints the map as it stands now, including changes not yet confirmed with Save.
        PrintCardCageMap(*m_services.dialogs, this, m_workMap);
    }
}

// The stand-in of the editor's dialogs runs the dialog itself; it is defined
// here, beside the dialog, so that the dialogs' interface stays below the
// card cage.
int CEditorDialogs::CardCage(QWidget* parent, CQelMap& map, const CCardCageServices& services) {
    // The map has been edited in place whichever button closed the dialog, so the caller must act
    // on IDCANCEL by discarding it.
    CParentedDialog<CCardCageDialog> dialog(map, services, parent);
    return dialog.Exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
