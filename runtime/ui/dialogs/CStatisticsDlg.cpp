/*
 * Shows a statistics report in a modal dialog and offers to print, clear or save it. The
 * constructor fills the view once and copies its printing flag, which then stays fixed for the
 * life of the dialog. The three actions ask MayAct first. Print and Clear go through
 * ConfirmAndPost, which hands the work to the background diagnostics and ends the dialog, while
 * Save writes the lines held by the view and leaves the dialog open.
 */
#include "runtime/ui/dialogs/CStatisticsDlg.h"

#include <string>

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include "platform/CFileSaveChooser.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "runtime/core/statistics/PrinterLineText.h"
#include "runtime/core/threads/CBackgroundDiagnostics.h"
#include "runtime/ui/dialogs/CStatisticsView.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kStatisticsTitle = "Statistics";
constexpr const char* kPrintQuestion = "Are you sure you want to print statistics?";
constexpr const char* kClearQuestion = "Are you sure you want to clear statistics?";

}  // namespace

CStatisticsDlg::CStatisticsDlg(CStatistics& statistics, CBackgroundDiagnostics& diagnostics, QWidget* parent,
                               CTime now)
    : QDialog(parent), m_diagnostics(diagnostics) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kStatisticsTitle));
    const CDialogUnits units(8);
    units.SetUp(*this, 400, 240);

    auto* area = AddControl<QFrame>(this, "1265");
    units.Place(*area, 2, 7, 385, 205);
    // The frame is never seen: it only turns the dialog units of the view's area into pixels,
    // which the view takes over below.
    area->hide();
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 340, 220, 50, 14);
    ok->setDefault(true);
    auto* save = AddControl<QPushButton>(this, "1263", QStringLiteral("Save To File"));
    units.Place(*save, 284, 220, 50, 14);
    auto* clear = AddControl<QPushButton>(this, "1008", QStringLiteral("Clear"));
    units.Place(*clear, 228, 220, 50, 14);
    auto* print = AddControl<QPushButton>(this, "1009", QStringLiteral("Print"));
    units.Place(*print, 172, 220, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(save, &QPushButton::clicked, this, [this] { OnSaveToFile(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });

    m_view = new CStatisticsView(this);
    m_view->setGeometry(area->geometry());
    // The order matters: Fill decides the printing flag and the scroll width, and Arrange sizes
    // the dialog from that width.
    m_view->Fill(statistics, now);
    m_printing = m_view->IsPrinting();
    Arrange();
}

CStatisticsDlg::~CStatisticsDlg() = default;

// As wide as the report (at most the screen), at the screen's left edge and
// its middle; the view across it; the buttons from the right edge leftwards.
void CStatisticsDlg::Arrange() {
    const QScreen* screen = QApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A report 850 pixels wide on a 1024 pixel screen gives a dialog of 860; one of 1100 is held
    // to 1024 and the view scrolls sideways.
    const int width = std::min(m_view->ScrollWidth() + 10, available.width());
    const int height = this->height();
    // The size is fixed, so this layout runs once and needs no resize handling.
    setFixedSize(width, height);
    move(0, available.height() / 2 - height / 2);
    const QRect area = m_view->geometry();
    m_view->setGeometry(2, area.top(), area.left() + width - 15, area.height());
    int right = width - 10;
    // The list runs from right to left: OK ends 10 pixels from the dialog's edge, and the next
    // button ends 10 pixels before the left side of the one just placed. Tops and widths stay as
    // the constructor set them.
    for (const char* id : {"1", "1263", "1008", "1009"}) {
        auto* button = findChild<QPushButton*>(QLatin1String(id));
        const QRect place = button->geometry();
        button->move(right - place.width(), place.top());
        right -= place.width() + 10;
    }
}

bool CStatisticsDlg::MayAct() {
    // Tests the flag taken at construction, so a dialog opened during a printed report goes on
    // refusing until it is opened again.
    if (m_printing) {
        CMessageBox::Show(CStatisticsView::kPrintingText, kStatisticsTitle, MessageButtons::Ok);
        return false;
    }
    return true;
}

void CStatisticsDlg::OnPrint() {
    ConfirmAndPost(kPrintQuestion, &CBackgroundDiagnostics::PrintStatistics);
}

void CStatisticsDlg::OnClear() {
    ConfirmAndPost(kClearQuestion, &CBackgroundDiagnostics::ClearStatistics);
}

// The member pointer picks the request, so Print and Clear share one guard, one question and one
// way out. Any answer but OK posts nothing and keeps the dialog open.
void CStatisticsDlg::ConfirmAndPost(const char* question, void (CBackgroundDiagnostics::*post)()) {
    if (!MayAct()) {
        return;
    }
    if (CMessageBox::Show(question, kStatisticsTitle, MessageButtons::OkCancel, MessageIcon::Question) ==
        IDOK) {
        (m_diagnostics.*post)();
        done(IDOK);
    }
}

void CStatisticsDlg::OnSaveToFile() {
    if (!MayAct()) {
        return;
    }
    const auto path = CFileSaveChooser::Ask({.folder = CRootFolder::ProgramPath(),
                                             .fileName = "Statistics",
                                             .defaultExtension = "txt",
                                             .filter = "Statistics Report Files (*.txt) | *.txt"});
    // No path means that no file was chosen; nothing is written and no message appears.
    if (!path) {
        return;
    }
    std::string text;
    // Saves the lines that were copied when the dialog opened, so the file matches the screen even
    // if counts have moved on since.
    for (const std::string& line : m_view->Lines()) {
        AppendTextFileLine(text, line);
    }
    if (!SaveFileAtomically(*path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        CMessageBox::Show(kSaveError, kStatisticsTitle, MessageButtons::Ok);
    }
}

int CStatisticsDlg::Run(QWidget* parent, CStatistics& statistics, CBackgroundDiagnostics& diagnostics) {
    return CMessageBox::RunModal(IDD, kStatisticsTitle, IDOK, [&] {
        CParentedDialog<CStatisticsDlg> dialog(statistics, diagnostics, parent);
        // Exec gives 0 for a rejected dialog, such as one closed with Escape; any other result
        // counts as OK.
        return dialog.Exec() == 0 ? static_cast<int>(IDCANCEL) : static_cast<int>(IDOK);
    });
}
