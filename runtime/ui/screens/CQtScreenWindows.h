#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

#include "runtime/core/app/CScreenWindows.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"

class CChildFrame;
class CKelvoNTApp;
class CNotification;
class CScreenFrameHost;
class CScreenKeyInput;
class QWidget;

// The screen documents of the position program as Qt widgets: each open
// screen file is a document with a child frame in the main frame's screen
// container and a view inside the frame. Main thread only.
//
// The screens are shown only inside this program: no other program embeds
// or edits one in place, so there is no in-place frame or embedding menu.
class CQtScreenWindows : public QObject, public CScreenWindows {
public:
    // `mainWindow` is the main frame, `container` the widget of its screen
    // frames; both outlive this object. `host` (the main frame's screen
    // services) may be null.
    CQtScreenWindows(QWidget& mainWindow, QWidget& container, CScreenFrameHost* host);
    ~CQtScreenWindows() override;
    CQtScreenWindows(const CQtScreenWindows&) = delete;
    CQtScreenWindows& operator=(const CQtScreenWindows&) = delete;

    // The application, told of screens that close and of frames the
    // operator activates (null: nobody).
    void SetApplication(CKelvoNTApp* app) { m_pApp = app; }
    // The key handlers' side of the views' input (null: none).
    void SetKeyInput(CScreenKeyInput* input);
    // Sends a command to the main frame, which handles it at once: "Set
    // View Focus" goes this way, with the view as its handle (the
    // CScreenView pointer). Without a sender the view is focused directly.
    void SetCommandSender(std::function<void(const CNotification&)> sender) {
        m_sendCommand = std::move(sender);
    }

    // Closes one screen or all: the application forgets each, then its
    // frame and document go. Closing all takes the same time for each
    // screen however many are open (the last opened goes first).
    void CloseDocument(CKelvoNTDoc& doc);
    void CloseAllDocuments();

    // CScreenWindows
    CKelvoNTDoc* OpenDocument(const std::filesystem::path& file, bool visible) override;
    CKelvoNTDoc* FindDocument(const std::string& name) const override;
    std::vector<CScreenDocument*> GetDocuments() const override;
    QRect ClientFromScreen(const QRect& screenRect) const override;
    int GetCaptionHeight() const override;
    void UpdateMainWindow() override;
    void InvalidateMainWindow(const QRect& rect) override;
    void HideMainWindow() override;
    void SendSetViewFocus(CScreenView& view) override;

protected:
    // Full screens follow the container's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SScreen {
        std::unique_ptr<CKelvoNTDoc> doc;
        QPointer<CChildFrame> frame;
    };

    void OnFrameActivated(CChildFrame& frame);
    std::vector<SScreen>::iterator Find(const CKelvoNTDoc& doc);
    // Closes the screen at `at`; with `findNextOfName`, another open screen
    // of its name is found by the name from then on.
    void CloseAt(std::vector<SScreen>::iterator at, bool findNextOfName);

    QWidget& m_mainWindow;
    QWidget& m_container;
    CScreenFrameHost* m_pHost;
    CKelvoNTApp* m_pApp = nullptr;
    CScreenKeyInput* m_pInput = nullptr;
    std::function<void(const CNotification&)> m_sendCommand;
    std::vector<SScreen> m_screens;
    // The open screens by name folded to lower case, so that finding one by
    // name takes the same time however many a group holds.
    std::unordered_map<std::string, CKelvoNTDoc*> m_byName;
    // Screens opened under a name already open (not found by it until the
    // first one closes).
    size_t m_nSameNames = 0;
    QPointer<CChildFrame> m_activeFrame;
};
