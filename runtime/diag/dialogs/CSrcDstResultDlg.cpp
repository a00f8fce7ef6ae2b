/*
 * Shows three read-only help texts for one source and destination pair, with the two line numbers
 * beside their own texts. The constructor does all the work: it reads each text as its box is
 * created, lays out the window and lets OK close it with IDOK. The window keeps no state of its
 * own and sends nothing to a card.
 */
#include "runtime/diag/dialogs/CSrcDstResultDlg.h"

#include <string>

#include "platform/CMessageBox.h"
#include "runtime/diag/dialogs/DiagTestControls.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr size_t kMaxText = 4095;

// Reads the file once, while the box is built, so a later change on disk shows only when the
// window is opened again.
CTextBox* AddTextBox(QWidget* dialog, const CDialogUnits& units, const char* id, const std::string& file,
                     int y, int cy) {
    auto* box = AddControl<CTextBox>(dialog, id);
    box->setReadOnly(true);
    box->setPlainText(HelpTextToQString(ReadHelpFile(file, kMaxText)));
    units.Place(*box, 7, y, 286, cy);
    return box;
}

}  // namespace

CSrcDstResultDlg::CSrcDstResultDlg(QWidget* parent, int source, int destination) : CDialogBase(IDD, parent) {
    setWindowTitle(QStringLiteral("QPL Source/Destination Explanation"));
    const CDialogUnits units(8);
    units.SetUp(*this, 300, 230);
    AddTextBox(this, units, "1306", "qplsrcdst.txt", 7, 50);
    AddTestText(this, units, "IDC_SOURCE_LABEL", "Source Line:", 7, 62, 50);
    // The arguments count from 0, the screen and the file names from 1: source 2 shows "3" and
    // loads "qplsrc3.txt".
    AddTestText(this, units, "1308", std::to_string(source + 1).c_str(), 60, 62, 20);
    AddTextBox(this, units, "1004", FormatDiag("qplsrc%d.txt", source + 1), 72, 55);
    AddTestText(this, units, "IDC_DESTINATION_LABEL", "Destination Line:", 7, 132, 60);
    AddTestText(this, units, "1309", std::to_string(destination + 1).c_str(), 70, 132, 20);
    AddTextBox(this, units, "1307", FormatDiag("qpldst%d.txt", destination + 1), 142, 55);
    auto* ok = AddTestButton(this, units, "1", "OK", 125, 206, 50);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CSrcDstResultDlg::Run(QWidget* parent, int source, int destination) {
    return CMessageBox::RunModal(IDD, "QPL Source/Destination Explanation", IDOK, [&] {
        CParentedDialog<CSrcDstResultDlg> dialog(parent, source, destination);
        return dialog.Exec();
    });
}
