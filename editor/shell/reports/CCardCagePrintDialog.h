#pragma once

#include <memory>
#include <string>
#include <vector>

class CEditorDialogs;
class CQelMap;
class QDialog;
class QPrinter;
class QWidget;

// Prints the card cage assignment: the user picks a printer queue or a PDF
// file in the print dialog, and every copy asked for is printed as a print
// job of its own, named "Cage Slot Assignment", in a fixed-pitch 10 point
// font on the character grid of the printed form.
class CCardCagePrintDialog {
public:
    static constexpr const char* kDocumentName = "Cage Slot Assignment";
    static constexpr const char* kUnableToInitialize = "Unable to initialize printer.";

    // On a printer of its own.
    CCardCagePrintDialog();
    // On the editor's printer, whose page setup it takes and keeps.
    explicit CCardCagePrintDialog(QPrinter& printer);
    ~CCardCagePrintDialog();
    CCardCagePrintDialog(const CCardCagePrintDialog&) = delete;
    CCardCagePrintDialog& operator=(const CCardCagePrintDialog&) = delete;

    // Shows the print dialog through the editor's printer chooser; true for
    // OK. The dialog's printer "Properties" button is hidden.
    bool DoModal(CEditorDialogs& dialogs, QWidget* parent);
    // Hides the first button after Cancel, in tab order, whose caption holds
    // "Properties".
    static void OnInitDialog(QDialog& dialog);

    // Prints on the chosen printer. True when printing ran (a copy whose job
    // could not start is named in one message); false when the printer
    // cannot be used or no copy printed.
    bool PrintCardCageAssignment();

    QPrinter& Printer() { return *m_printer; }
    // The pages of one copy of the last print.
    int PagesPrinted() const { return m_nPagesPrinted; }
    // The card cage map to print; set before DoModal.
    const CQelMap* m_pCardMap = nullptr;

private:
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer;
    int m_nPagesPrinted = 0;
};

// The card cage dialog's "Print...": the print dialog on the editor's
// printer, then the print of the map; "Unable to initialize printer." when
// it fails.
void PrintCardCageMap(CEditorDialogs& dialogs, QWidget* parent, const CQelMap& map);
