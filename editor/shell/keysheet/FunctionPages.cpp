/*
 * Runs a modal sheet holding the Help page for a function type and turns its outcome into IDOK or
 * IDCANCEL; the key itself is not touched.
 */
#include "editor/shell/keysheet/FunctionPages.h"

#include "editor/shell/app/CEditorData.h"
#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"
#include "model/FunctionTypes.h"
#include "model/hints/CHintInfo.h"
#include "platform/CMessageBoxHost.h"
#include "widgets/ParentedDialog.h"

int CreateFunctionPages(uint16_t type, CKelvoKey&, CEditorData& data, QWidget* parent) {
    const char* name = FunctionDisplayName(type);
    // Type 0 and types without a display name give IDCANCEL before any window is made.
    if (type == 0 || name == nullptr) {
        return IDCANCEL;
    }
    CUserHintBasePage help;
    help.SetHintSource(type, std::make_unique<COpfnHintData>(), &data.m_functionHints, FunctionHintsPath());
    CParentedDialog<CPropertySheet> sheet(
        QString::fromLatin1(name) + QStringLiteral(" - Function Parameters"), parent);
    sheet.Get()->AddPage(&help);
    return sheet.Exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
