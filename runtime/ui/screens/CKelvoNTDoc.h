#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "model/screens/CDocInfo.h"
#include "runtime/core/app/CScreenWindows.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/keys/CKeySurface.h"
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTView.h"

class CKelvoKey;
class CScreenKey;

// One screen of the current screen group as the position program shows it:
// the screen file's header, its keys turned into run-time keys (a key view
// paired with its key handler) and, for a popup screen, the frame's window
// rectangle. A runtime document never writes its file.
class CKelvoNTDoc : public CScreenDocument, public CKeyDocument {
public:
    using KeyList = std::vector<std::unique_ptr<CRtFunction>>;
    // Gives a new run-time key its handler; by default the handler class of
    // the key view's function type (CreateHandler(0)).
    using HandlerMaker = std::function<void(CRtFunction&)>;

    // Keys of a popup start this many pixels inside its frame.
    static constexpr int kPopupMargin = 15;

    CKelvoNTDoc() = default;
    CKelvoNTDoc(const CKelvoNTDoc&) = delete;
    CKelvoNTDoc& operator=(const CKelvoNTDoc&) = delete;
    ~CKelvoNTDoc() override;

    // How the run-time keys get their handlers (for the keys built by the
    // next open); null restores the default.
    void SetHandlerMaker(HandlerMaker maker) { m_makeHandler = std::move(maker); }

    // Loads a screen file. False when it cannot be read (nothing is shown
    // for it, the caller reports); the document is then unchanged but for
    // its modified flag, which is cleared. On success the screen's name is
    // the file title (the file name without its extension), whatever name
    // the file stores, and a popup screen is placed on a screen of the given
    // size.
    bool OnOpenDocument(const std::filesystem::path& path, QSize screenSize);
    // Writes nothing; clears the modified flag.
    bool OnSaveDocument(const std::filesystem::path& path);
    // Clears the modified flag and tells the owner (SetCloseHandler) that the
    // screen of this name closed.
    void OnCloseDocument();

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    const CDocInfo& Info() const { return m_info; }
    CDocInfo& Info() { return m_info; }
    // CScreenDocument
    std::string GetName() const override { return m_info.m_strName; }
    bool IsFullScreen() const override { return m_info.m_bFullScreen != 0; }
    // The application gives a popup's frame a caption unless this holds: a
    // stationary popup's frame has none.
    bool HasCaption() const override { return IsStationary(); }
    bool IsStationary() const override { return m_info.m_bStationaryPopup != 0; }
    // A popup's frame rectangle in screen coordinates; empty for a full
    // screen.
    QRect GetWindowRect() const override { return m_rcWindow; }
    // The frame's title (popups have none).
    void SetTitle(const std::string& title) override { m_strTitle = title; }
    const std::string& GetTitle() const { return m_strTitle; }
    // The title, as a key view asks for it (a recorded macro step keeps it).
    std::string GetScreenTitle() const override { return m_strTitle; }

    // Hit-test order from the head, paint order from the tail: the keys
    // with a function in reverse file order, then the keys without one in
    // file order.
    const KeyList& Keys() const { return m_keys; }
    bool HoldsKey(const CRtFunction& key) const override;
    std::vector<CRtFunction*> GetKeyFunctions() const override;
    // Each Change Screen key takes the cell keys of its screen.
    void CollectChangeScreenCellHandlers() override;
    // The key view of a run-time key of this document.
    static CScreenKey* KeyView(const CRtFunction& key);
    // The first key from the head whose view holds the point; null when
    // none.
    CRtFunction* KeyAt(QPoint point) const;
    // Deletes every run-time key (at shut-down).
    void DeleteAllKeys() override;

    // The view showing the document and its frame; null before they exist.
    CKelvoNTView* GetFirstView() const override { return m_pView; }
    CChildFrame* GetFrame() const override;
    void SetView(CKelvoNTView* view) { m_pView = view; }

    // Sets up every run-time key's view for the view window, then has each
    // key handler refresh its card (a channel cell shows its channel's name
    // and state).
    void SetUpKeys(CScreenView& view) override;

    // Called with the screen's name when the document closes.
    void SetCloseHandler(std::function<void(const std::string&)> handler) { m_onClose = std::move(handler); }

private:
    // A key whose stored binding its function type cannot have (a card or
    // an assignable channel its class does not offer) is left unbound, and
    // the technician's log says so: its handler would otherwise take the
    // card's status for its own.
    static void UnbindImpossibleBindings(std::vector<std::unique_ptr<CKelvoKey>>& stored,
                                         const std::filesystem::path& path);
    void BuildRuntimeKeys(std::vector<std::unique_ptr<CKelvoKey>>& stored);
    void PlacePopup(QSize screenSize);

    CDocInfo m_info;
    std::string m_strTitle;
    QRect m_rcWindow;
    KeyList m_keys;
    bool m_bModified = false;
    CKelvoNTView* m_pView = nullptr;
    HandlerMaker m_makeHandler;
    std::function<void(const std::string&)> m_onClose;
};
