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
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "runtime/ui/screens/CPlainScreenKey.h"

// One screen of the current screen group as the position program shows it:
// the screen file's header, its keys turned into run-time keys and, for a
// popup screen, the frame's window rectangle. A runtime document never
// writes its file.
class CKelvoNTDoc : public CScreenDocument {
public:
    using KeyList = std::vector<std::unique_ptr<CPlainScreenKey>>;

    // Keys of a popup start this many pixels inside its frame.
    static constexpr int kPopupMargin = 15;

    CKelvoNTDoc() = default;
    CKelvoNTDoc(const CKelvoNTDoc&) = delete;
    CKelvoNTDoc& operator=(const CKelvoNTDoc&) = delete;
    ~CKelvoNTDoc() override;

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

    // Hit-test order from the front, paint order from the back: the keys
    // with a function in reverse file order, then the keys without one in
    // file order.
    const KeyList& Keys() const { return m_keys; }
    // The first key from the front that holds the point; null when none.
    CPlainScreenKey* KeyAt(QPoint point) const;
    // Deletes every run-time key (at shut-down).
    void DeleteAllKeys() override;

    // The view showing the document and its frame; null before they exist.
    CKelvoNTView* GetFirstView() const override { return m_pView; }
    CChildFrame* GetFrame() const override;
    void SetView(CKelvoNTView* view) { m_pView = view; }

    // Gives every run-time key its view.
    void SetUpKeys(CScreenView& view) override;

    // Called with the screen's name when the document closes.
    void SetCloseHandler(std::function<void(const std::string&)> handler) { m_onClose = std::move(handler); }

private:
    void BuildRuntimeKeys(std::vector<std::unique_ptr<CKelvoKey>>& stored);
    void PlacePopup(QSize screenSize);

    CDocInfo m_info;
    std::string m_strTitle;
    QRect m_rcWindow;
    KeyList m_keys;
    bool m_bModified = false;
    CKelvoNTView* m_pView = nullptr;
    std::function<void(const std::string&)> m_onClose;
};
