#pragma once

#include <cstdint>
#include <string>

class CKelvowinDoc;
class CKelvowinView;
class QMainWindow;

// What the screens, the Tool Box and the editor's dialogs ask of the main
// window: its commands, the active screen, the screen selector, the status
// bar, the Tool Box, full screen, the macro recording flag and the saving of
// the editor's system map and group list. The main frame fills it.
class CEditorWindowHost {
public:
    virtual ~CEditorWindowHost() = default;

    // The main window itself, the parent of the editor's dialogs.
    virtual QMainWindow& MainWindow() = 0;

    // Runs a command as the menus do; posts one to run once the current one
    // has ended.
    virtual void OnCommand(uint32_t id) = 0;
    virtual void PostCommand(uint32_t id) = 0;

    virtual CKelvowinDoc* ActiveDocument() const = 0;
    virtual CKelvowinView* ActiveView() const = 0;

    // The screen selector.
    virtual void AddScreenTitle(const std::string& title, bool select) = 0;
    virtual void RemoveScreenTitle(const std::string& title) = 0;
    virtual void SelectScreenTitle(const std::string& title) = 0;

    // The status bar.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ShowPointerPos(int x, int y) = 0;

    virtual void ShowToolBox(bool show) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void OnFullScreen() = 0;
    virtual bool IsMacroRecording() const = 0;
    virtual void SetMacroRecording(bool recording) = 0;

    // Save the editor's system map and group list; a failure shows one
    // message naming the file.
    virtual bool SaveSystemMap() = 0;
    virtual bool SaveGroupRegistry() = 0;
};
