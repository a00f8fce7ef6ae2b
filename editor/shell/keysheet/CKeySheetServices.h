#pragma once

#include <cstdint>
#include <functional>
#include <optional>

struct CEditorData;
class CControlHost;
class CKelvoKey;
class QWidget;

// What the key's sheet needs from the editor: its data (system map, hints),
// the control host for the preview, the colour chooser, the "Function
// Parameters" sheet of a function type (IDOK, IDCANCEL or 32808 for "Start
// List"), the save of the system map (reports a failure itself) and the
// marking of the active screen as modified.
struct CKeySheetServices {
    CEditorData& data;
    CControlHost* host = nullptr;
    std::function<std::optional<uint32_t>(QWidget*, uint32_t)> chooseColour;
    std::function<int(uint16_t, CKelvoKey&, QWidget*)> functionPages;
    std::function<bool()> saveMap;
    std::function<void()> markModified;
};
