#include "runtime/ui/screens/CKelvoNTDoc.h"

#include <algorithm>
#include <string>

#include "model/MacroMaps.h"
#include "model/screens/CScreenFile.h"
#include "platform/Log.h"
#include "runtime/keys/console/CChangeScreenHndlr.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/keys/KeyViewFactory.h"
#include "runtime/ui/screens/CKelvoNTView.h"

CKelvoNTDoc::~CKelvoNTDoc() {
    // Handlers go before their key views (each run-time key sees to that),
    // and every key before the document its views point at.
    m_keys.clear();
}

bool CKelvoNTDoc::OnOpenDocument(const std::filesystem::path& path, QSize screenSize) {
    CScreenFile file;
    if (!file.LoadFile(path)) {
        m_bModified = false;
        return false;
    }
    m_info.CopyFrom(file.m_info);
    DeleteAllKeys();
    m_rcWindow = QRect();
    UnbindImpossibleBindings(file.Keys(), path);
    BuildRuntimeKeys(file.Keys());
    file.RemoveAllKeys();

    // The screen is known by its file title, whatever name the file stores;
    // it is also the document's title until the screen's window sets one.
    std::string title = path.filename().string();
    if (const auto dot = title.rfind('.'); dot != std::string::npos) {
        title.resize(dot);
    }
    m_info.m_strName = title;
    m_strTitle = title;

    if (!IsFullScreen()) {
        PlacePopup(screenSize);
    }
    m_bModified = false;
    return true;
}

bool CKelvoNTDoc::OnSaveDocument(const std::filesystem::path& /*path*/) {
    m_bModified = false;
    return true;
}

void CKelvoNTDoc::OnCloseDocument() {
    m_bModified = false;
    if (m_onClose) {
        m_onClose(m_info.m_strName);
    }
}

void CKelvoNTDoc::UnbindImpossibleBindings(std::vector<std::unique_ptr<CKelvoKey>>& stored,
                                           const std::filesystem::path& path) {
    int index = 0;
    for (auto& key : stored) {
        ++index;
        CData* function = key->GetFunction();
        if (function == nullptr || function->HasPossibleBinding()) {
            continue;
        }
        LogLine("screen " + path.filename().string() + ": key " + std::to_string(index) + " (function type " +
                std::to_string(function->FunctionTypeId()) +
                ") is bound to a kind of target its type cannot have (" +
                std::to_string(function->m_wBindingKind) + "); it is left unbound");
        function->m_wBindingKind = BIND_NOT_BOUND;
    }
}

void CKelvoNTDoc::BuildRuntimeKeys(std::vector<std::unique_ptr<CKelvoKey>>& stored) {
    // Keys with a function go to the head (so the last one of the file is
    // hit first and painted on top), keys without one to the tail in file
    // order.
    KeyList front;
    KeyList back;
    for (auto& key : stored) {
        auto runtimeKey = std::make_unique<CRtFunction>(CreateKeyView(*key, this, theMessageBoxTexts));
        if (m_makeHandler) {
            m_makeHandler(*runtimeKey);
        } else {
            runtimeKey->CreateHandler(0);
        }
        if (KeyView(*runtimeKey)->FunctionType() != 0) {
            front.push_back(std::move(runtimeKey));
        } else {
            back.push_back(std::move(runtimeKey));
        }
    }
    std::reverse(front.begin(), front.end());
    m_keys = std::move(front);
    for (auto& key : back) {
        m_keys.push_back(std::move(key));
    }
}

void CKelvoNTDoc::PlacePopup(QSize screenSize) {
    QRect bounds;
    for (const auto& key : m_keys) {
        bounds = bounds.united(KeyView(*key)->GetRect());
    }
    if (!m_keys.empty() && !bounds.isNull()) {
        // The keys start a margin inside the frame, which is the margin
        // larger than the keys on every side.
        const int dx = kPopupMargin - bounds.left();
        const int dy = kPopupMargin - bounds.top();
        for (const auto& key : m_keys) {
            KeyView(*key)->Offset(dx, dy);
        }
    } else {
        // A popup without keys gets a frame of its margins alone.
        bounds = QRect(0, 0, 0, 0);
    }
    const int width = bounds.width() + 2 * kPopupMargin;
    const int height = bounds.height() + 2 * kPopupMargin;

    // A popup stored beyond the screen's edge is centred, and the header
    // keeps the centred place.
    if (m_info.m_nX < 0 || m_info.m_nX > screenSize.width()) {
        m_info.m_nX = std::max(0, screenSize.width() - width) / 2;
    }
    if (m_info.m_nY < 0 || m_info.m_nY > screenSize.height()) {
        m_info.m_nY = std::max(0, screenSize.height() - height) / 2;
    }
    m_rcWindow = QRect(m_info.m_nX, m_info.m_nY, width, height);
}

CScreenKey* CKelvoNTDoc::KeyView(const CRtFunction& key) {
    // Every run-time key of a document is built around a screen key view.
    return static_cast<CScreenKey*>(key.GetKeyView());
}

bool CKelvoNTDoc::HoldsKey(const CRtFunction& key) const {
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&key](const std::unique_ptr<CRtFunction>& held) { return held.get() == &key; });
}

std::vector<CRtFunction*> CKelvoNTDoc::GetKeyFunctions() const {
    std::vector<CRtFunction*> keys;
    keys.reserve(m_keys.size());
    for (const auto& key : m_keys) {
        keys.push_back(key.get());
    }
    return keys;
}

void CKelvoNTDoc::CollectChangeScreenCellHandlers() {
    for (const auto& key : m_keys) {
        if (auto* handler = dynamic_cast<CChangeScreenHndlr*>(key->GetHandler()); handler != nullptr) {
            handler->CollectCellHandlers();
        }
    }
}

CRtFunction* CKelvoNTDoc::KeyAt(QPoint point) const {
    for (const auto& key : m_keys) {
        if (KeyView(*key)->HitTest(point.x(), point.y()) != 0) {
            return key.get();
        }
    }
    return nullptr;
}

void CKelvoNTDoc::DeleteAllKeys() {
    if (m_pView != nullptr) {
        m_pView->OnKeysDeleted();
    }
    m_keys.clear();
}

CChildFrame* CKelvoNTDoc::GetFrame() const {
    return m_pView != nullptr ? m_pView->GetParentFrame() : nullptr;
}

void CKelvoNTDoc::SetUpKeys(CScreenView& view) {
    auto* widget = dynamic_cast<QWidget*>(&view);
    for (const auto& key : m_keys) {
        KeyView(*key)->Setup(0, widget);
    }
    // Built, the keys show their channels as the card table has them: a
    // channel cell takes its channel's name and state from here on.
    for (const auto& key : m_keys) {
        if (CKeyPressHndlr* handler = key->GetHandler()) {
            handler->UpdateCardFlag();
        }
    }
    if (m_pView != nullptr) {
        // The keys' looks are known now: the picture is drawn again.
        m_pView->Invalidate();
    }
}
