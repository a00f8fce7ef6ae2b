/*
 * Takes a card cage map from the print dialog to paper. PrintCardCageMap sets the map, runs the
 * dialog on the editor's printer and starts the print only after OK. While the dialog is open, an
 * application-wide event filter catches it as it is shown and hides one of its buttons. Printing
 * then measures the font on the chosen printer, has the map broken into pages that fit the
 * resulting grid, and draws the same pages once per copy. The grid must be measured after the
 * dialog, because the choice of printer and paper changes it.
 */
#include "editor/shell/reports/CCardCagePrintDialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/reports/CReportWriter.h"
#include "editor/shell/reports/CardCagePrintLayout.h"
#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"

namespace {

// Hides the Properties button of the next print dialog shown while it
// lives.
class CPrintDialogWatcher : public QObject {
public:
    CPrintDialogWatcher() { qApp->installEventFilter(this); }
    ~CPrintDialogWatcher() override { qApp->removeEventFilter(this); }
    CPrintDialogWatcher(const CPrintDialogWatcher&) = delete;
    CPrintDialogWatcher& operator=(const CPrintDialogWatcher&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the events of all objects in the application, so it picks out the show
        // event of a QPrintDialog; by then the dialog's buttons can be searched.
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(watched)) {
                CCardCagePrintDialog::OnInitDialog(*dialog);
            }
        }
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
};

// The character grid of the printed form on a printer.
struct CPrintGrid {
    // Device pixels, except linesPerPage and width, which count text rows and characters.
    int lineHeight;
    int ascent;
    int left;
    int top;
    int linesPerPage;
    int width;
};

// Derives the grid from the font as measured on the printer. With a page of 4800 by 6600 pixels at
// 600 dpi, a line height of 100 and an average width of 60, left is 720, top is 500, linesPerPage
// is 66 - 10 = 56 and width is (4800 - 600 - 720) / 60 = 58.
CPrintGrid GridOf(QPrinter& printer, const QFont& font) {
    const QFontMetrics metrics(font, &printer);
    CPrintGrid grid{};
    // At least 1, since the line height and the average width are divisors below.
    grid.lineHeight = std::max(1, metrics.height());
    grid.ascent = metrics.ascent();
    const int average = std::max(1, metrics.averageCharWidth());
    grid.left = 12 * average;
    grid.top = 5 * grid.lineHeight;
    // Five of the ten rows taken off are the top margin; the other five stay free at the bottom.
    grid.linesPerPage = printer.height() / grid.lineHeight - 10;
    grid.width = (printer.width() - printer.logicalDpiX() - grid.left) / average;
    return grid;
}

}  // namespace

// m_ownPrinter is declared before m_printer and so is built first, which makes its pointer valid
// here.
CCardCagePrintDialog::CCardCagePrintDialog()
    : m_ownPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_printer(m_ownPrinter.get()) {}

CCardCagePrintDialog::CCardCagePrintDialog(QPrinter& printer) : m_printer(&printer) {}

CCardCagePrintDialog::~CCardCagePrintDialog() = default;

bool CCardCagePrintDialog::DoModal(CEditorDialogs& dialogs, QWidget* parent) {
    // Must live until ChoosePrinter returns, as the filter is installed only for its lifetime.
    const CPrintDialogWatcher watcher;
    return dialogs.ChoosePrinter(parent, *m_printer);
}

void CCardCagePrintDialog::OnInitDialog(QDialog& dialog) {
    const QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>();
    bool afterCancel = false;
    for (QAbstractButton* button : buttons) {
        // The mnemonic marker is dropped first, so "&Cancel" matches too.
        if (button->text().remove('&') == QStringLiteral("Cancel")) {
            afterCancel = true;
            continue;
        }
        if (afterCancel && button->text().contains(QStringLiteral("Properties"))) {
            button->hide();
            return;
        }
    }
    // Qt may lay the buttons out before Cancel: the first Properties button.
    for (QAbstractButton* button : buttons) {
        if (button->text().contains(QStringLiteral("Properties"))) {
            button->hide();
            return;
        }
    }
}

bool CCardCagePrintDialog::PrintCardCageAssignment() {
    if (m_pCardMap == nullptr || !m_printer->isValid()) {
        return false;
    }
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    const CPrintGrid grid = GridOf(*m_printer, font);
    // Tiny paper can bring either value to zero or below; nothing is laid out or printed then.
    if (grid.linesPerPage <= 5 || grid.width <= 0) {
        return false;
    }
    const std::vector<CPrintPage> pages = BuildPrintPages(*m_pCardMap, grid.linesPerPage, grid.width);
    m_nPagesPrinted = static_cast<int>(pages.size());
    const int copies = std::max(1, m_printer->copyCount());
    m_printer->setDocName(QString::fromLatin1(kDocumentName));
    // The loop below makes the copies, so the printer must print each job once; otherwise 3 copies
    // would become 9.
    m_printer->setCopyCount(1);
    std::vector<int> failed;
    for (int copy = 1; copy <= copies; ++copy) {
        QPainter painter;
        // A copy that cannot start is noted and the next one is still tried.
        if (!painter.begin(m_printer)) {
            failed.push_back(copy);
            continue;
        }
        painter.setFont(QFont(font, m_printer));
        bool first = true;
        for (const CPrintPage& page : pages) {
            if (!first) {
                m_printer->newPage();
            }
            first = false;
            for (const CPrintRow& row : page) {
                // Rows are placed by their top, text by its base line.
                painter.drawText(grid.left, grid.top + row.row * grid.lineHeight + grid.ascent,
                                 QString::fromStdString(Cp1252ToUtf8(row.text)));
            }
        }
        painter.end();
    }
    // Gives the printer back the count the user chose, as it may be the editor's own and outlive
    // this print.
    m_printer->setCopyCount(copies);
    if (!failed.empty()) {
        std::string which;
        for (int copy : failed) {
            which += (which.empty() ? "" : ", ") + std::to_string(copy);
        }
        CMessageBox::Show(
            "The print job of copy " + which + " of " + std::to_string(copies) + " could not start.",
            CReportWriter::kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
    }
    // With 3 copies asked for, 2 failures still count as printed and 3 do not.
    return static_cast<int>(failed.size()) < copies;
}

void PrintCardCageMap(CEditorDialogs& dialogs, QWidget* parent, const CQelMap& map) {
    CCardCagePrintDialog dialog(dialogs.Printer());
    dialog.m_pCardMap = &map;
    if (!dialog.DoModal(dialogs, parent)) {
        return;
    }
    if (!dialog.PrintCardCageAssignment()) {
        CMessageBox::Show(CCardCagePrintDialog::kUnableToInitialize, CReportWriter::kAppTitle);
    }
}
