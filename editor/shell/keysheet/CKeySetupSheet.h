#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"
#include "editor/shell/keysheet/CKeyColorPage.h"
#include "editor/shell/keysheet/CKeyFunctionPage.h"
#include "editor/shell/keysheet/CKeySheetServices.h"

class CKelvoKey;

// "Button Function and Color Setup": a key's function, texts and looks, on
// the working key the opener hands in (the opener copies it back after OK).
// The pages are Function, Color (the style page for volume keys) and Help,
// always last. The two default buttons change the stored key defaults and
// save the system map at once; Cancel does not undo that.
class CKeySetupSheet : public CPropertySheet {
public:
    static constexpr uint32_t kCmdStartFunctionDialog = 32800;
    static constexpr int kHelpSection = 1;

    CKeySetupSheet(CKelvoKey& key, CKeySheetServices services, QWidget* parent);
    ~CKeySetupSheet() override;

    // Closes with OK: the working key is no longer new and the active
    // screen is marked modified.
    void accept() override;
    void OnHelp() override;

    // Command 32800: runs the "Function Parameters" sheet of the key's type.
    void OnStartFunctionDialog();
    // Replaces the key's function by the default of another type (its look,
    // action, style, lines and comment), keeping the key's size.
    void ReplaceFunction(uint16_t type, const std::string& name);
    void OnFactoryDefaults();
    void OnFunctionDefaults();
    // A text edit of a page changed: into the key, the other page, the preview.
    void OnTextChanged(CKeySetupPage* from, int editId, const std::string& text);
    // The name of the first keying frequency of the TRC card a channel cell
    // is bound to (its OFF text when the card or frequency is missing);
    // none for any other key.
    std::optional<std::string> BoundTrcName() const;
    // The minimum height of a channel cell by its display format.
    static int ChannelCellMinHeight(int displayFormat);
    void ApplyHeightRule();

    const CKeySheetServices& Services() const { return m_services; }
    CKeyColorPage& ColorPage();

    int m_bOpenFunctionAtStart = 0;
    int m_nDefaultsChoice = 0;
    int m_nEndCode = 1;
    CKelvoKey& m_key;
    int m_nOrigWidth;
    int m_nOrigHeight;

    CKeyFunctionPage m_functionPage;
    CKeyColorPage m_colorPage;
    CKeyStyleColorPage m_styleColorPage;
    CUserHintBasePage m_helpPage;

private:
    // Puts the colour page suited to a function type second, Help last.
    void SwapColorPage(uint16_t type);
    void RefreshColorPage();

    CKeySheetServices m_services;
};
