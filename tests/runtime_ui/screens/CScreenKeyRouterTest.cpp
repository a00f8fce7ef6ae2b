#include "runtime/ui/screens/CScreenKeyRouter.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/CUIHndlr.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/macro/CMacroRecording.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "runtime/ui/screens/CScreenFrameHost.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTempDir.h"

namespace {

using Calls = std::vector<std::string>;

std::string NameOf(const CRtFunction* key) {
    return key != nullptr ? CKelvoNTDoc::KeyView(*key)->Name() : "-";
}

// A key handler that records what the view and the router ask of it:
// "can:sel:1", "key:sel:1:1" (event, the view's result), "other:sel<-tx:1"
// (the modal handler offered another key's event; "+dc" when a canvas came
// with it), "right:sel:1".
class CFakeHandler : public CKeyPressHndlr {
public:
    CFakeHandler(Calls& calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}

    int CanPress(int& event) override {
        m_calls.push_back("can:" + m_name + ":" + std::to_string(event));
        return m_bAllow ? 1 : 0;
    }
    int OnKey(CKeyView*, int event, CCanvas*, int viewResult) override {
        m_calls.push_back("key:" + m_name + ":" + std::to_string(event) + ":" + std::to_string(viewResult));
        return 7;
    }
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int) override {
        m_calls.push_back("other:" + m_name + "<-" + NameOf(other) + ":" + std::to_string(event) +
                          (dc != nullptr ? "+dc" : ""));
        return m_bConsume ? 1 : 0;
    }
    void OnRightButton(int down) override {
        m_calls.push_back("right:" + m_name + ":" + std::to_string(down));
    }

    bool m_bAllow = true;
    bool m_bConsume = false;

private:
    Calls& m_calls;
    std::string m_name;
};

// A screen of five keys: "plain" (no function), "sel" (47 Select,
// latching), "tx" (59 Transmit, momentary) lying over "sel", "vol" (21
// Channel Volume, slider) and "help" (38 On Key Help). Every key but
// "plain" gets a recording handler; "plain" gets none.
class CScreenKeyRouterTest : public testing::Test {
protected:
    void SetUp() override {
        WriteScreen(m_dir / "MAIN.SCN",
                    {{0, 10, 10, 60, 40, "plain", 0x0000FF},
                     {47, 100, 10, 80, 60, "sel", 0x00FF00},
                     {59, 150, 40, 80, 60, "tx", 0xFF0000},
                     {21, 10, 150, 100, 30, "vol", 0x00FFFF},
                     {38, 300, 10, 60, 40, "help", 0xFFFFFF}},
                    true, 0, 0, 0x404040);
        m_doc.SetHandlerMaker([this](CRtFunction& key) {
            CScreenKey* view = CKelvoNTDoc::KeyView(key);
            if (view->FunctionType() == 0) {
                return;  // no handler could be made
            }
            auto handler = std::make_unique<CFakeHandler>(m_calls, view->Name());
            m_handlers[view->Name()] = handler.get();
            key.InstallHandler(std::move(handler));
        });
        ASSERT_TRUE(m_doc.OnOpenDocument(m_dir / "MAIN.SCN", QSize(1024, 768)));
        m_view = std::make_unique<CKelvoNTView>(m_doc);
        m_view->resize(400, 300);
        m_view->SetHost(&m_host);
        m_view->SetKeyInput(&m_router);
        m_view->SetRightMouseModeSource([this] { return m_rightMouseMode; });
        m_doc.SetUpKeys(*m_view);
        m_view->EnsurePicture();
    }
    void TearDown() override {
        SetPendingModeFunction(nullptr);
        m_view.reset();
    }

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            m_buttons |= button;
        } else if (type == QEvent::MouseButtonRelease) {
            m_buttons &= ~Qt::MouseButtons(button);
        }
        QMouseEvent event(type, QPointF(point), m_view->mapToGlobal(QPointF(point)), button, m_buttons,
                          modifiers);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Click(QPoint point) {
        Send(QEvent::MouseButtonPress, Qt::LeftButton, point);
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, point);
    }
    CRtFunction* Key(const char* name) const {
        for (const auto& key : m_doc.Keys()) {
            if (NameOf(key.get()) == name) {
                return key.get();
            }
        }
        return nullptr;
    }
    CScreenKey* View(const char* name) const { return CKelvoNTDoc::KeyView(*Key(name)); }
    Calls Take() { return std::exchange(m_calls, {}); }

    CPositionRuntimeGuard m_globals;
    CTempDir m_dir;
    Calls m_calls;
    std::map<std::string, CFakeHandler*> m_handlers;
    CKelvoNTDoc m_doc;
    CFakeScreenHost m_host;
    CUIHndlr m_uiHandler;
    CScreenKeyRouter m_router{&m_uiHandler};
    int m_rightMouseMode = CKelvoNTView::RightMouseNone;
    Qt::MouseButtons m_buttons;
    std::unique_ptr<CKelvoNTView> m_view;
};

TEST_F(CScreenKeyRouterTest, OverlappingKeysAreHitAndPaintedInOrder) {
    // "tx" comes after "sel" in the file: it lies on top and takes the press.
    QImage image(m_view->size(), QImage::Format_RGB32);
    m_view->render(&image);
    EXPECT_EQ(image.pixel(170, 60), qRgb(0, 0, 0xFF));  // "tx" face over "sel"
    EXPECT_EQ(image.pixel(120, 30), qRgb(0, 0xFF, 0));  // "sel" alone
    EXPECT_EQ(NameOf(m_view->HitTest({170, 60})), "tx");
    EXPECT_EQ(NameOf(m_view->HitTest({120, 30})), "sel");
    Click({170, 60});
    EXPECT_EQ(Take(), (Calls{"can:tx:1", "key:tx:1:1", "can:tx:0", "key:tx:0:0"}));
}

TEST_F(CScreenKeyRouterTest, TheKeyViewDecidesWhatReachesTheHandler) {
    // A latching key: press 1, release -1 (stays down), press -1, release 1;
    // only results of 0 or more go on, a release with 0.
    Click({120, 30});
    EXPECT_EQ(View("sel")->GetState(), 1);
    Click({120, 30});
    EXPECT_EQ(View("sel")->GetState(), 0);
    EXPECT_EQ(Take(),
              (Calls{"can:sel:1", "key:sel:1:1", "can:sel:0", "can:sel:1", "can:sel:0", "key:sel:0:0"}));

    // A refused press leaves the key as it was and the handler hears no key.
    m_handlers["sel"]->m_bAllow = false;
    Click({120, 30});
    EXPECT_EQ(View("sel")->GetState(), 0);
    EXPECT_EQ(Take(), (Calls{"can:sel:1", "can:sel:0"}));

    // A slider's moves pass its position; the release passes 0.
    Send(QEvent::MouseButtonPress, Qt::LeftButton, {60, 165});
    Send(QEvent::MouseMove, Qt::NoButton, {30, 165});
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, {30, 165});
    const Calls calls = Take();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "can:vol:1");
    EXPECT_EQ(calls[2], "can:vol:3");
    EXPECT_EQ(calls[3], "key:vol:3:" + std::to_string(View("vol")->Track().Position()));
    EXPECT_EQ(calls[5], "key:vol:0:0");
}

TEST_F(CScreenKeyRouterTest, ThePendingModeHearsEveryPressAndReleaseFirst) {
    SetPendingModeFunction(Key("sel"));
    m_handlers["sel"]->m_bConsume = true;
    Click({170, 60});
    EXPECT_EQ(View("tx")->GetState(), 0);
    // A release where no key was pressed goes to the mode only.
    Click({380, 280});
    EXPECT_EQ(Take(), (Calls{"other:sel<-tx:1+dc", "other:sel<-tx:0+dc", "other:sel<--:0+dc"}));
    EXPECT_EQ(m_host.m_message, "MAIN");

    // Not taken: the pressed key acts as without a mode.
    m_handlers["sel"]->m_bConsume = false;
    Click({170, 60});
    EXPECT_EQ(Take(), (Calls{"other:sel<-tx:1+dc", "can:tx:1", "key:tx:1:1", "other:sel<-tx:0+dc", "can:tx:0",
                             "key:tx:0:0"}));
}

TEST_F(CScreenKeyRouterTest, WithoutTheUIHandlerOnlyThePendingModeHearsKeys) {
    m_router.SetUIHandler(nullptr);
    Click({170, 60});
    EXPECT_EQ(Take(), Calls{});
    EXPECT_EQ(View("tx")->GetState(), 0);
    SetPendingModeFunction(Key("sel"));
    Click({170, 60});
    EXPECT_EQ(Take(), (Calls{"other:sel<-tx:1+dc", "other:sel<-tx:0+dc"}));
}

TEST_F(CScreenKeyRouterTest, AKeyWithoutHandlerFollowsThePointerAndRoutesNowhere) {
    ASSERT_EQ(Key("plain")->GetHandler(), nullptr);
    EXPECT_EQ(RunKeyPressFlow(*Key("plain"), 1, nullptr), 0);
    Click({20, 20});
    EXPECT_EQ(Take(), Calls{});
    // With a handler the press flow hands the event and the view's result on.
    EXPECT_EQ(RunKeyPressFlow(*Key("tx"), 1, nullptr), 1);
    EXPECT_EQ(Take(), (Calls{"can:tx:1", "key:tx:1:1"}));
}

TEST_F(CScreenKeyRouterTest, ADoubleClickOnNoKeyEndsTheHelpModeOrAMacroRecording) {
    struct Case {
        const char* modal;
        bool recording;
        Calls expected;
    } cases[] = {
        // The modal function hears a release on its own key, without a
        // canvas; the button's release follows as after any click.
        {"help", false, {"other:help<-help:0", "other:help<--:0+dc"}},
        {"sel", true, {"other:sel<-sel:0", "other:sel<--:0+dc"}},
        // Any other mode: the double click is a press on no key.
        {"sel", false, {"other:sel<--:0+dc"}},
    };
    for (const Case& c : cases) {
        SetPendingModeFunction(Key(c.modal));
        m_router.SetMacroRecordingSource([&c] { return c.recording; });
        Send(QEvent::MouseButtonDblClick, Qt::LeftButton, {380, 280});
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, {380, 280});
        EXPECT_EQ(Take(), c.expected) << c.modal << c.recording;
    }
}

// Without a source of its own the router asks the position's macro
// recording, which the run-mode key sets while it records.
TEST_F(CScreenKeyRouterTest, ThePositionsMacroRecordingIsAskedByDefault) {
    SetPendingModeFunction(Key("sel"));
    for (const bool recording : {true, false}) {
        ThePositionRuntime().Part<CMacroRecording>().SetRecording(recording);
        Send(QEvent::MouseButtonDblClick, Qt::LeftButton, {380, 280});
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, {380, 280});
        const Calls expected =
            recording ? Calls{"other:sel<-sel:0", "other:sel<--:0+dc"} : Calls{"other:sel<--:0+dc"};
        EXPECT_EQ(Take(), expected) << recording;
    }
}

TEST_F(CScreenKeyRouterTest, TheCursorShowsTheMode) {
    bool recording = false;
    m_router.SetMacroRecordingSource([&] { return recording; });
    struct Case {
        const char* modal;  // null: none
        bool recording;
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {nullptr, false, {120, 30}, Qt::ArrowCursor},
        {"sel", true, {120, 30}, Qt::PointingHandCursor},  // 103 over the modal key
        {"sel", true, {170, 60}, Qt::CrossCursor},         // 4 elsewhere
        {"sel", true, {380, 280}, Qt::CrossCursor},
        {"help", false, {120, 30}, Qt::WhatsThisCursor},  // 104
        {"sel", false, {120, 30}, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SetPendingModeFunction(c.modal != nullptr ? Key(c.modal) : nullptr);
        recording = c.recording;
        Send(QEvent::MouseMove, Qt::NoButton, c.at);
        EXPECT_EQ(m_view->cursor().shape(), c.shape) << (c.modal != nullptr ? c.modal : "-") << c.recording;
    }
}

TEST_F(CScreenKeyRouterTest, TheRightButtonFollowsTheOwnPositionsMode) {
    CRecordingServices services;
    m_rightMouseMode = CKelvoNTView::RightMousePtt;
    Send(QEvent::MouseButtonPress, Qt::RightButton, {120, 30});
    Send(QEvent::MouseButtonRelease, Qt::RightButton, {120, 30});
    EXPECT_EQ(services.Calls(), (Calls{"P32805:1", "P32805:0"}));
    m_rightMouseMode = CKelvoNTView::RightMouseSelect;
    Send(QEvent::MouseButtonPress, Qt::RightButton, {120, 30});
    EXPECT_EQ(NameOf(m_view->GetPressedKey()), "sel");
    Send(QEvent::MouseButtonRelease, Qt::RightButton, {120, 30});
    EXPECT_EQ(Take(), (Calls{"right:sel:1", "right:sel:0"}));
}

}  // namespace
