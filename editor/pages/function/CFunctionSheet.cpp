/*
 * Frames a function's pages in a dialog titled with the function's name, loads the Help page with
 * the hints for its type and centres itself over the main window when shown.
 */
#include "editor/pages/function/CFunctionSheet.h"

#include <QPushButton>

#include "editor/pages/function/CPageServices.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/hints/CHintInfo.h"
#include "platform/Cp1252.h"

namespace {

QString SheetTitle(const std::string& name) {
    QString title = QString::fromStdString(Cp1252ToUtf8(name));
    if (!title.isEmpty()) {
        title += QStringLiteral(" - ");
    }
    return title + QStringLiteral("Function Parameters");
}

}  // namespace

CFunctionSheet::CFunctionSheet(const std::string& title, uint16_t functionType, CData* clone,
                               const CPageServices& services, QWidget* parent)
    : CPropertySheet(SheetTitle(title), parent), m_nFunctionType(functionType), m_pFunction(clone) {
    m_helpPage.SetHintSource(functionType, std::make_unique<COpfnHintData>(), services.functionHints,
                             services.functionHintsFile);
    ApplyButton()->hide();
    HelpButton()->hide();
}

void CFunctionSheet::OkAllPages() {
    // Calls QDialog's accept by name, so an override in CPropertySheet would not run.
    QDialog::accept();
}

void CFunctionSheet::showEvent(QShowEvent* event) {
    CPropertySheet::showEvent(event);
    if (QWidget* main = GetAppMainWnd(); main != nullptr && main != this) {
        // The position is the difference of the two centres: a main window centred at (500, 400)
        // and a 300 by 200 sheet give (351, 301).
        move(main->geometry().center() - rect().center());
    }
}
