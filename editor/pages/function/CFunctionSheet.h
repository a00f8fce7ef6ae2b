#pragma once

#include <cstdint>
#include <string>

#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

class CData;
struct CPageServices;

// The "Function Parameters" sheet of a key: its title is the function's
// name, " - " and "Function Parameters" (no name: "Function Parameters"
// alone); it has no Apply or Help button and ends with the type's Help page.
// Its pages edit a copy of the key's function object.
class CFunctionSheet : public CPropertySheet {
public:
    // What the sheet ended with when "Start List" closed it.
    static constexpr int kStartMacroList = 32808;

    CFunctionSheet(const std::string& title, uint16_t functionType, CData* clone,
                   const CPageServices& services, QWidget* parent);

    // Ends the sheet with OK (every page's OK, and "Start List").
    void OkAllPages();

    CUserHintBasePage& HelpPage() { return m_helpPage; }
    uint16_t FunctionType() const { return m_nFunctionType; }
    CData* Function() const { return m_pFunction; }

    int m_nEndCode = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CUserHintBasePage m_helpPage;
    uint16_t m_nFunctionType;
    CData* m_pFunction;
};
