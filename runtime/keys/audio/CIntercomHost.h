#pragma once

#include <memory>
#include <string>
#include <string_view>

class CPosVolStore;

// The Position Intercom dialog as the position volume store sees it: a
// modeless window, created hidden with the store and owned by it, placed at
// a point of the screen and shown on top without being resized. It reports
// its own closing through CPosVolStore::HideIntercomDlg.
class CIntercomDialogWindow {
public:
    virtual ~CIntercomDialogWindow() = default;
    // The width and height of the screen the dialog opens on, in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void ShowAt(int x, int y) = 0;
    virtual void Hide() = 0;
};

// What the intercom keys need of the program's windows: the intercom
// dialog and the screens a Position Last Call key pops up. The program
// installs its own; until then there is no dialog and no screen is shown.
// Main thread only.
class CIntercomHost {
public:
    virtual ~CIntercomHost() = default;
    // A new, hidden intercom dialog reporting to the store; null when the
    // program has none.
    virtual std::unique_ptr<CIntercomDialogWindow> CreateIntercomDialog(CPosVolStore& /*owner*/) {
        return nullptr;
    }
    // Shows the screen of that (upper-case) name.
    virtual void ShowScreen(const std::string& /*name*/) {}
    virtual bool IsScreenOnTop(std::string_view /*name*/) const { return false; }
};

// Installs (or removes, with null) it; the caller keeps ownership and
// removes it before it goes.
void InstallIntercomHost(CIntercomHost* host);
