#pragma once

#include <filesystem>

class CControlHost;
class CEditorDialogs;
class CEditorWindowHost;
class CKelvowinDoc;
class CProcessLauncher;
struct CEditorData;

// What the screens, the Tool Box, the card cage, the editor's dialogs and
// its reports ask of the application: the data of the run, the dialogs the
// editor asks the user through, the host of the key controls, the launcher
// of other programs, opening and closing screen files, and the main window.
// The application fills it and hands it to them, so they sit below it.
class CEditorHost {
public:
    virtual ~CEditorHost() = default;

    virtual CEditorData& Data() = 0;
    virtual CEditorDialogs& Dialogs() const = 0;
    virtual CControlHost& ControlHost() const = 0;
    virtual CProcessLauncher& Launcher() const = 0;
    virtual CEditorWindowHost& Window() const = 0;

    // Opens a screen file (or brings it up when open); null on failure.
    virtual CKelvowinDoc* OpenDocumentFile(const std::filesystem::path& path) = 0;
    // Closes, without a question, an open screen whose file is `path`
    // (other than `except`); false when none is open.
    virtual bool CloseOpenScreen(const std::filesystem::path& path, const CKelvowinDoc* except) = 0;
};
