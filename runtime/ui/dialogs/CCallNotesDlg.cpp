/*
 * Builds the notes window from dialog units and adapts it to the window interface its owning key
 * works with. The key sets the call, which fills the labels and empties the notes, and then shows
 * the window centred. OK and Cancel do no more than call back into the key, so hiding stays with
 * the key. Text is held as CP1252 outside the widgets and converted to and from UTF-8 at their
 * edge.
 */
#include "runtime/ui/dialogs/CCallNotesDlg.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/Cp1252.h"
#include "runtime/keys/e911/CCallNotesEntryHndlr.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"

namespace {

class CCallNotesDialogWindow final : public CCallNotesWindow {
public:
    explicit CCallNotesDialogWindow(CCallNotesEntryHndlr& owner)
        : m_dialog(std::make_unique<CCallNotesDlg>(owner)) {
        m_dialog->Create();
    }
    void SetCall(std::string_view lineName, CTime callTime) override {
        m_dialog->SetCall(lineName, callTime);
    }
    void ShowCentred() override {
        // With no primary screen the dialog is shown where it stands. Otherwise the whole frame is
        // centred, because move() takes the frame's corner: a frame 400 wide on an area 1000 wide
        // starts at about 300.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_dialog->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_dialog->move(frame.topLeft());
        }
        m_dialog->show();
        m_dialog->raise();
    }
    void Hide() override { m_dialog->hide(); }

private:
    std::unique_ptr<CCallNotesDlg> m_dialog;
};

}  // namespace

CCallNotesDlg::CCallNotesDlg(CCallNotesEntryHndlr& owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_owner(owner),
      m_callTime(CTime::GetCurrentTime()) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Enter Call Notes"));
    const CDialogUnits units(8);
    units.SetUp(*this, 280, 190);
    auto* lineLabel = AddControl<QLabel>(this, "IDC_STATIC_LINE", QStringLiteral("Line Name:"));
    units.Place(*lineLabel, 7, 7, 45, 8);
    m_pLineName = AddControl<QLabel>(this, "1136");
    units.Place(*m_pLineName, 55, 7, 80, 8);
    auto* timeLabel = AddControl<QLabel>(this, "IDC_STATIC_TIME", QStringLiteral("Pickup Time: "));
    units.Place(*timeLabel, 140, 7, 50, 8);
    m_pPickupTime = AddControl<QLabel>(this, "1137");
    units.Place(*m_pPickupTime, 192, 7, 81, 8);
    m_pNotes = AddControl<CTextBox>(this, "1135");
    units.Place(*m_pNotes, 7, 20, 266, 144);
    // The notes stop at their limit: what was just typed or pasted beyond
    // it (the text before the caret) is dropped, the notes before it kept.
    connect(m_pNotes, &CTextBox::textChanged, this, [this] {
        // characterCount() includes the closing paragraph mark, so an empty document counts 1.
        // With 2050 characters typed, the excess is 2.
        const int excess = static_cast<int>(m_pNotes->document()->characterCount() - 1) - kMaxNotes;
        if (excess <= 0) {
            return;
        }
        QTextCursor cursor = m_pNotes->textCursor();
        const int end = cursor.position();
        cursor.setPosition(std::max(0, end - excess));
        // The anchor stays at the earlier position, so the selection is the excess just before the
        // caret: with the caret at 10 and an excess of 2, characters 8 and 9 go. The removal
        // raises textChanged again, and that nested call finds no excess and returns.
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (m_pNotes->document()->characterCount() - 1 > kMaxNotes) {
            // Text placed without a caret at its end (set as a whole).
            m_pNotes->setPlainText(m_pNotes->toPlainText().left(kMaxNotes));
        }
    });
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 166, 170, 50, 14);
    // Keeps Enter from pressing the button while notes are being written.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CCallNotesDlg::accept);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 223, 170, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CCallNotesDlg::reject);
}

void CCallNotesDlg::Create() {
    if (parentWidget() != nullptr) {
        // setParent() without flags would reset the window flags, so the present ones are handed
        // back.
        setParent(nullptr, windowFlags());
    }
    setModal(false);
}

void CCallNotesDlg::SetCall(std::string_view lineName, CTime callTime) {
    m_lineName.assign(lineName);
    m_callTime = callTime;
    m_pLineName->setText(QString::fromStdString(Cp1252ToUtf8(m_lineName)));
    m_pPickupTime->setText(QString::fromStdString(m_callTime.Format("%m/%d/%Y %H:%M:%S")));
    m_pNotes->clear();
}

std::string CCallNotesDlg::GetNotes() const {
    return Utf8ToCp1252(m_pNotes->toPlainText().toStdString());
}

void CCallNotesDlg::accept() {
    // QDialog::accept() is not called, so OK neither hides the dialog nor sets a result.
    m_owner.SubmitNotes(GetNotes());
}

void CCallNotesDlg::reject() {
    m_owner.CancelNotes();
}

void CCallNotesDlg::closeEvent(QCloseEvent* event) {
    // Only the owner hides the window.
    event->ignore();
    // Closing counts as Cancel, as does Escape, which QDialog routes to reject().
    reject();
}

std::unique_ptr<CCallNotesWindow> MakeCallNotesWindow(CCallNotesEntryHndlr& owner) {
    return std::make_unique<CCallNotesDialogWindow>(owner);
}
