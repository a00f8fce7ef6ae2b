/*
 * Drives one diagnostics dialog at a time from a counter of presses and turns what its widgets
 * show into report lines. OnSignal picks the step from the kind and the press number: open, press
 * buttons, or close. RunPending lets Qt deliver its events and then compares the dialog's texts
 * with the last ones reported. Both work on m_dialog, m_presses and m_shown, which closing resets
 * together so that the next press starts afresh. Widgets are looked up by object name, here
 * numbers written as strings.
 */
#include "tests/rack/probe/CProbeDiagDialogs.h"

#include <cstdlib>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "model/CCardData.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CProgramFileXferDlg.h"
#include "runtime/diag/dialogs/CSoftwareDownloadDlg.h"
#include "runtime/diag/dialogs/CT1LinkTestDlg.h"
#include "tests/rack/probe/CProbeReporter.h"

namespace {

// findChild matches both class and object name, so each widget class that can hold the text is
// tried in turn. When none fits, the result is an empty string, and the line built from it is
// still reported, just without that text.
std::string Text(QWidget& dialog, const char* id) {
    if (auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(id))) {
        return edit->text().toStdString();
    }
    if (auto* label = dialog.findChild<QLabel*>(QLatin1String(id))) {
        return label->text().toStdString();
    }
    if (auto* text = dialog.findChild<QPlainTextEdit*>(QLatin1String(id))) {
        return text->toPlainText().toStdString();
    }
    return {};
}

// click() runs the directly connected slots before it returns, so a second Click already sees what
// the first one did. A disabled button ignores it.
void Click(QWidget& dialog, const char* id) {
    if (auto* button = dialog.findChild<QPushButton*>(QLatin1String(id))) {
        button->click();
    }
}

}  // namespace

CProbeDiagDialogs::CProbeDiagDialogs(CProbeReporter& reporter, CBkGndDiagAccess& diagnostics, CErrorLog& log,
                                     EKind kind, std::vector<uint16_t> cards)
    : m_reporter(reporter), m_diagnostics(diagnostics), m_log(log), m_kind(kind), m_cards(std::move(cards)) {
    // This has to come before the QApplication is made, because its constructor picks the platform
    // plugin. A platform already set in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // QApplication holds on to argc and argv for its whole life. They are therefore members
    // declared before m_app, which makes them outlive it.
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
}

CProbeDiagDialogs::~CProbeDiagDialogs() {
    // The dialog goes while m_app still exists, since a widget needs a living QApplication.
    m_dialog.reset();
    // The diagnostics are only referenced here and may live on, so they must not keep a window
    // that has just been destroyed.
    m_diagnostics.SetExchangeWindow(nullptr);
}

void CProbeDiagDialogs::OnSignal() {
    CDiagDialogServices services;
    services.diagnostics = &m_diagnostics;
    services.errorLog = &m_log;
    // The count before this press selects the step. For transfer, 0 opens, 1 starts and 2 closes;
    // for t1, 0 opens and 1 already closes.
    const int press = m_presses++;
    if (press == 0) {
        switch (m_kind) {
            case EKind::transfer:
                m_dialog = std::make_unique<CProgramFileXferDlg>(nullptr, services);
                break;
            case EKind::t1:
                m_dialog = std::make_unique<CT1LinkTestDlg>(nullptr, services, 2);
                break;
            case EKind::line: {
                auto advanced = std::make_unique<CAdvancedDiagDlg>(nullptr, services);
                m_dialog = std::move(advanced);
                break;
            }
            case EKind::download:
                m_dialog = MakeDownload(services);
                break;
        }
        // show() returns at once, unlike exec(), so the dialog lives on between signals and gets
        // its events from RunPending.
        m_dialog->show();
        m_reporter.Report("dialog opened");
        if (m_kind == EKind::line) {
            SelectCardAndPress("1051");
        }
        if (m_kind == EKind::download) {
            Click(*m_dialog, "1195");
        }
        return;
    }
    if (m_dialog == nullptr) {
        return;
    }
    // The rows have to be selected by the first click before the second one starts the transfer on
    // them.
    if (press == 1 && m_kind == EKind::transfer) {
        Click(*m_dialog, "1053");
        Click(*m_dialog, "1285");
        return;
    }
    if (press == 1 && m_kind == EKind::line) {
        SelectCardAndPress("1054");
        return;
    }
    m_dialog->reject();
    m_dialog.reset();
    // Forgetting the reported lines makes a reopened dialog report everything again, even texts
    // equal to those before it closed. The zero count makes the next signal an opening one.
    m_shown.clear();
    m_presses = 0;
    m_reporter.Report("dialog closed");
}

std::unique_ptr<QDialog> CProbeDiagDialogs::MakeDownload(const CDiagDialogServices& services) const {
    std::vector<SCardSelection> selection;
    for (const uint16_t index : m_cards) {
        // The local CIC has no index in the card table and comes from the position runtime
        // instead. The cast gives both branches the same pointer type.
        CCardDef* card = index == kLocalCic ? static_cast<CCardDef*>(&ThePositionRuntime().LocalCicInfo())
                                            : TheCardTable().GetCard(index);
        // The size is read before the element is added, so the entries are numbered 0, 1, 2 in the
        // order of m_cards.
        selection.push_back({static_cast<int>(selection.size()), card});
    }
    return std::make_unique<CSoftwareDownloadDlg>(nullptr, services, selection,
                                                  CSoftwareDownloadDlg::STimings{100, 2000, 200});
}

QListWidgetItem* CProbeDiagDialogs::CardRow() const {
    auto* list = m_dialog->findChild<QListWidget*>(QStringLiteral("1020"));
    // A card's line shows its cage and slot from 1, as "C/SS".
    const uint16_t card = m_cards.empty() ? 0 : m_cards.front();
    // Card 21 gives slot 21 % 16 + 1 = 6 and cage 21 / 16 + 1 = 2, so the text sought is " 2/06 ".
    // The spaces around it keep it from matching inside "12/06". With no cards given, card 0 is
    // sought, as " 1/01 ".
    const int slot = card % 16 + 1;
    const std::string place =
        " " + std::to_string(card / 16 + 1) + "/" + (slot < 10 ? "0" : "") + std::to_string(slot) + " ";
    for (int row = 0; list != nullptr && row < list->count(); ++row) {
        if (list->item(row)->text().toStdString().find(place) != std::string::npos) {
            return list->item(row);
        }
    }
    return nullptr;
}

// Needs an open dialog. Clearing first leaves the card's row as the sole selection. If no row
// matches, the selection stays as it is and the button is pressed all the same.
void CProbeDiagDialogs::SelectCardAndPress(const char* button) {
    if (QListWidgetItem* row = CardRow(); row != nullptr) {
        row->listWidget()->clearSelection();
        row->setSelected(true);
    }
    Click(*m_dialog, button);
}

void CProbeDiagDialogs::RunPending() {
    // Events run first, so the texts compared below already include the updates those events made.
    QCoreApplication::processEvents();
    if (m_dialog != nullptr) {
        ReportChanges();
    }
}

void CProbeDiagDialogs::Note(const std::string& key, const std::string& line) {
    // A new key starts with an empty string. Every line passed in carries a fixed prefix and so
    // differs from it, which is why the first one under a key is reported in each case.
    auto& shown = m_shown[key];
    if (shown != line) {
        shown = line;
        m_reporter.Report(line);
    }
}

// Needs m_dialog to be set. The static_cast below relies on OnSignal having made the dialog that
// belongs to m_kind, which does not change after construction.
void CProbeDiagDialogs::ReportChanges() {
    QDialog& dialog = *m_dialog;
    switch (m_kind) {
        case EKind::transfer: {
            auto& xfer = static_cast<CProgramFileXferDlg&>(dialog);
            for (int row = 0; row < xfer.RowCount(); ++row) {
                std::string line = "xfer row " + std::to_string(row) + " ";
                for (int column = 0; column < 5; ++column) {
                    line += (column > 0 ? "|" : "") + xfer.RowText(row, column);
                }
                // Each row has its own key, such as "row3", so a change in one row does not repeat
                // the others.
                Note("row" + std::to_string(row), line);
            }
            Note("status", "xfer status " + Text(dialog, "1284"));
            Note("run", "xfer run " + std::to_string(xfer.RunState()));
            break;
        }
        case EKind::t1:
            Note("counts", "t1 counts " + Text(dialog, "1157") + " " + Text(dialog, "1004") + " " +
                               Text(dialog, "1005"));
            Note("explanation", "t1 explanation " + Text(dialog, "1007"));
            break;
        case EKind::line:
            // The row is searched for anew each time, so no item pointer is kept while events may
            // refill the list.
            if (const QListWidgetItem* row = CardRow(); row != nullptr) {
                Note("line", "advanced row " + row->text().toStdString());
            }
            break;
        case EKind::download:
            Note("card", "download card " + Text(dialog, "1197") + " of " + Text(dialog, "1198"));
            Note("status", "download status " + Text(dialog, "1260"));
            // A dialog that has hidden itself marks the end of the run. The object stays until the
            // closing press, so its result can still be read, and Note keeps the line from
            // repeating on later slices.
            if (!dialog.isVisible()) {
                Note("end", "download ended " + std::to_string(dialog.result()));
            }
            break;
    }
}
