#include "runtime/ui/screens/CKelvoNTView.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>

#include "drawing/ScreenPalette.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CScreenFrameHost.h"
#include "runtime/ui/screens/CScreenKeyInput.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTempDir.h"

namespace {

// Records each call as "press:b", "release:-" (no key), "move:v",
// "right-down:b", "dblclick".
class CRecordingInput : public CScreenKeyInput {
public:
    void OnKeyAction(CRtFunction* key, int action, CCanvas& dc, QPoint) override {
        const char* name = action == ActionPress ? "press:" : action == ActionRelease ? "release:" : "move:";
        m_calls.push_back(name + (key != nullptr ? CKelvoNTDoc::KeyView(*key)->Name() : std::string("-")));
        if (m_handler) {
            m_handler(dc);
        }
    }
    bool OnDoubleClickOutside() override {
        m_calls.push_back("dblclick");
        return m_leaveModeOnDoubleClick;
    }
    void OnRightButton(CRtFunction* key, bool down) override {
        m_calls.push_back((down ? "right-down:" : "right-up:") + CKelvoNTDoc::KeyView(*key)->Name());
    }

    std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

    bool m_leaveModeOnDoubleClick = false;
    std::vector<std::string> m_calls;
    // What the key's handler does with the action's canvas.
    std::function<void(CCanvas&)> m_handler;
};

using Calls = std::vector<std::string>;

class CKelvoNTViewTest : public testing::Test {
protected:
    // Four keys: "plain" (no function), "sel" (47, latching), "tx" (59,
    // momentary) overlapping "sel", and "vol" (21, slider).
    void SetUp() override {
        WriteScreen(m_dir / "MAIN.SCN",
                    {{0, 10, 10, 60, 40, "plain", 0x0000FF, "PLAIN KEY"},
                     {47, 100, 10, 80, 60, "sel", 0x00FF00},
                     {59, 150, 40, 80, 60, "tx", 0xFF0000},
                     {21, 10, 150, 100, 30, "vol", 0x00FFFF}},
                    true, 0, 0, 0x404040);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_dir / "MAIN.SCN", QSize(1024, 768)));
        m_view = std::make_unique<CKelvoNTView>(m_doc);
        m_view->resize(400, 300);
        m_view->SetHost(&m_host);
        m_view->SetKeyInput(&m_input);
        m_view->SetRightMouseModeSource([this] { return m_rightMouseMode; });
        m_doc.SetUpKeys(*m_view);
    }

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        Qt::MouseButtons buttons = m_buttons;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            buttons |= button;
        } else if (type == QEvent::MouseButtonRelease) {
            buttons &= ~Qt::MouseButtons(button);
        }
        m_buttons = buttons;
        QMouseEvent event(type, QPointF(point), m_view->mapToGlobal(QPointF(point)), button, buttons,
                          modifiers);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, button, point);
    }
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonRelease, button, point);
    }
    void Move(QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        Send(QEvent::MouseMove, Qt::NoButton, point, modifiers);
    }
    std::string PressedName() const {
        return m_view->GetPressedKey() != nullptr ? CKelvoNTDoc::KeyView(*m_view->GetPressedKey())->Name()
                                                  : "-";
    }

    CTempDir m_dir;
    CKelvoNTDoc m_doc;
    CFakeScreenHost m_host;
    CRecordingInput m_input;
    int m_rightMouseMode = CKelvoNTView::RightMouseNone;
    Qt::MouseButtons m_buttons;
    std::unique_ptr<CKelvoNTView> m_view;
};

TEST_F(CKelvoNTViewTest, PaintsTheBackgroundAndTheKeysWithTheFrontKeyOnTop) {
    QImage image(m_view->size(), QImage::Format_RGB32);
    m_view->render(&image);
    struct Case {
        QPoint point;
        QRgb colour;
    } cases[] = {
        {{5, 5}, qRgb(0x40, 0x40, 0x40)},  // background
        {{18, 30}, qRgb(0xFF, 0, 0)},      // "plain": 0x0000FF is red
        {{12, 30}, qRgb(0xFF, 0, 0)},      // its border
        {{110, 20}, qRgb(0, 0xFF, 0)},     // "sel" alone
        {{170, 60}, qRgb(0, 0, 0xFF)},     // "tx" over "sel": the later function key
        {{152, 45}, qRgb(0, 0, 0xFF)},     // its border over "sel"'s face
        {{80, 172}, qRgb(0xFF, 0xFF, 0)},  // "vol"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixel(c.point), c.colour) << c.point.x() << "," << c.point.y();
    }
    // The caption is drawn in the text colour (black) on its key's face;
    // nothing is drawn outside the keys.
    const QRect keys[] = {{10, 10, 60, 40}, {100, 10, 80, 60}, {150, 40, 80, 60}, {10, 150, 100, 30}};
    int caption = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onKey = std::any_of(std::begin(keys), std::end(keys),
                                           [&](const QRect& key) { return key.contains(x, y); });
            if (!onKey && image.pixel(x, y) != qRgb(0x40, 0x40, 0x40)) {
                ++outside;
            }
            if (QRect(18, 18, 44, 24).contains(x, y) && image.pixel(x, y) == qRgb(0, 0, 0)) {
                ++caption;
            }
        }
    }
    EXPECT_GT(caption, 20);
    EXPECT_EQ(outside, 0);
    // A hidden key is neither painted nor hit.
    CKelvoNTDoc::KeyView(*m_doc.KeyAt({20, 160}))->SetShown(0);
    m_view->Invalidate();
    m_view->render(&image);
    EXPECT_EQ(image.pixel(80, 172), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(m_view->HitTest({20, 160}), nullptr);
}

TEST_F(CKelvoNTViewTest, ThePictureIsDrawnWholeOnlyWhenInvalidated) {
    QImage image(m_view->size(), QImage::Format_RGB32);
    m_view->render(&image);
    m_view->render(&image);
    EXPECT_EQ(m_view->RenderCount(), 1);

    // A flash frame draws into the picture; the next paint only copies it.
    CScreenKey* sel = CKelvoNTDoc::KeyView(*m_doc.KeyAt({110, 20}));
    CScreenKey::FlashTick(reinterpret_cast<intptr_t>(sel));
    EXPECT_EQ(m_view->Picture().pixel(100, 10), qRgb(0xFF, 0xFF, 0xFF));
    m_view->render(&image);
    EXPECT_EQ(image.pixel(100, 10), qRgb(0xFF, 0xFF, 0xFF));
    sel->SetState(1, nullptr, 1);
    Press({110, 20});
    Release({110, 20});
    m_view->render(&image);
    EXPECT_EQ(m_view->RenderCount(), 1);

    // Resizing, showing and an explicit invalidation draw it whole again;
    // hiding drops it.
    m_view->resize(420, 300);
    m_view->render(&image);
    EXPECT_EQ(m_view->RenderCount(), 2);
    m_view->Invalidate();
    m_view->render(&image);
    EXPECT_EQ(m_view->RenderCount(), 3);
    m_view->show();
    m_view->hide();
    EXPECT_TRUE(m_view->Picture().isNull());
    // Without a picture a key change is only stored.
    sel->SetState(0, nullptr, 1);
    EXPECT_EQ(sel->GetState(), 0);
    EXPECT_TRUE(m_view->Picture().isNull());
}

// The palettes of a 256-colour display with the night palette current.
CScreenPalettes NightPalettes() {
    CScreenPalettes palettes;
    palettes.InitScreenPalette(CDisplayCaps::Palette256());
    palettes.CreateNightPalette(CDisplayCaps::Palette256(), 3);
    palettes.SelectNightPalette();
    return palettes;
}

// Records the areas of the paints a widget gets.
class CPaintAreas : public QObject {
public:
    explicit CPaintAreas(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> Take() { return std::exchange(m_areas, {}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        }
        return false;
    }

private:
    std::vector<QRect> m_areas;
};

TEST_F(CKelvoNTViewTest, AShownViewRepaintsOnlyTheAreaOfAChangedKey) {
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    CPaintAreas paints(*m_view);
    QCoreApplication::sendPostedEvents();
    paints.Take();
    const int renders = m_view->RenderCount();

    CScreenKey* sel = CKelvoNTDoc::KeyView(*m_doc.KeyAt({110, 20}));
    sel->SetState(1, nullptr, 1);
    CScreenKey::FlashTick(reinterpret_cast<intptr_t>(sel));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.Take(), std::vector<QRect>{QRect(100, 10, 80, 60)});
    EXPECT_EQ(m_view->RenderCount(), renders);

    // Resizing draws the whole picture again and paints the whole view.
    m_view->resize(420, 300);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.Take(), std::vector<QRect>{QRect(0, 0, 420, 300)});
    EXPECT_EQ(m_view->RenderCount(), renders + 1);
}

// A flood of changes to a key's bands draws each band once, at the next
// paint, as the key then is; a drawing at once on the picture draws what
// waits first. Either way the picture ends as one change to the final state
// would leave it.
TEST_F(CKelvoNTViewTest, BandChangesWaitForThePaintAndDrawTheLatestStateOnce) {
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    CPaintAreas paints(*m_view);
    QCoreApplication::sendPostedEvents();
    paints.Take();
    // The picture equals the one the same start and a single change give.
    CScreenKey* key = CKelvoNTDoc::KeyView(*m_doc.KeyAt({20, 20}));  // "plain", which nothing overlaps
    const auto sameAsOneChange = [this](const std::function<void()>& start,
                                        const std::function<void()>& change) {
        const QImage coalesced = m_view->Picture().copy();
        start();
        m_view->Invalidate();
        m_view->EnsurePicture();
        change();
        return coalesced == m_view->Picture();
    };

    for (int i = 0; i < 1000; ++i) {
        key->SetCaption(i % 2 == 0 ? "BUSY" : "FREE");
    }
    EXPECT_EQ(m_view->PendingBandDrawCount(), 1U);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.Take(), std::vector<QRect>{QRect(10, 10, 60, 40)});
    EXPECT_EQ(m_view->PendingBandDrawCount(), 0U);
    EXPECT_TRUE(sameAsOneChange([key] { key->SetCaption("PLAIN KEY"); }, [key] { key->SetCaption("FREE"); }));

    // A waiting band, then the key drawn at once in another state.
    key->SetCaption("HELD");
    key->SetState(1, nullptr, 1);
    EXPECT_EQ(m_view->PendingBandDrawCount(), 0U);
    EXPECT_TRUE(sameAsOneChange(
        [key] {
            key->SetState(0, nullptr, 1);
            key->SetCaption("FREE");
        },
        [key] {
            key->SetCaption("HELD");
            key->SetState(1, nullptr, 1);
        }));

    // Hidden, the view keeps no picture and nothing waits.
    m_view->hide();
    key->SetCaption("GONE");
    EXPECT_EQ(m_view->PendingBandDrawCount(), 0U);
}

// A band drawn alone leaves the picture a whole paint of the key would
// give: text reaching the band's last rows (descenders of a caption that
// fills a small band) is gone once the band changes, in the caption's band
// and in a status band alike.
TEST_F(CKelvoNTViewTest, ABandDrawnAloneLeavesNoTraceOfItsOldText) {
    const CTempDir dir;
    WriteScreen(dir / "LINES.SCN", {{0, 10, 10, 90, 64, "lines", 0x00FFFF, "gjpqy"}}, true, 0, 0, 0x404040);
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "LINES.SCN", QSize(1024, 768)));
    CKelvoNTView view(doc);
    view.resize(200, 100);
    view.SetHost(&m_host);
    doc.SetUpKeys(view);
    CScreenKey* key = CKelvoNTDoc::KeyView(*doc.KeyAt({20, 20}));
    ASSERT_NE(key, nullptr);
    key->SetAttribute(-1, 2, 3);  // the caption's band and two status bands

    struct Change {
        const char* what;
        std::function<void()> before;
        std::function<void()> after;
    };
    const std::vector<Change> changes = {
        {"caption", [key] { key->SetCaption("gjpqy"); }, [key] { key->SetCaption("ab"); }},
        {"status band", [key] { key->SetStatusLine(1, "gjpqy", 0x000000, 0xFFFFFF); },
         [key] { key->SetStatusLine(1, "", 0x000000, 0xFFFFFF); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.before();
        view.Invalidate();
        view.EnsurePicture();
        change.after();
        QCoreApplication::sendPostedEvents();
        view.EnsurePicture();
        const QImage alone = view.Picture().copy();
        view.Invalidate();
        view.EnsurePicture();
        EXPECT_EQ(alone, view.Picture());
    }
}

TEST_F(CKelvoNTViewTest, APaletteChangeDrawsThePictureAgainInTheCurrentPalette) {
    QImage image(m_view->size(), QImage::Format_RGB32);
    m_view->render(&image);
    // No palette in use (true colour): nothing to draw again.
    m_view->OnPaletteChanged();
    m_view->render(&image);
    EXPECT_EQ(m_view->RenderCount(), 1);

    const CScreenPalettes night = NightPalettes();
    ASSERT_TRUE(night.IsNight());
    const CScreenPaletteScope scope(night);
    m_view->OnPaletteChanged();
    m_view->render(&image);
    EXPECT_EQ(m_view->RenderCount(), 2);
    // The background is the nearest palette entry, as the night palette
    // shows it.
    const COLORREF shown = night.Current()->Resolve(night.ToPaletteColor(0x404040));
    ASSERT_NE(shown, 0x404040u);
    EXPECT_EQ(image.pixel(5, 5), qRgb(GetRValue(shown), GetGValue(shown), GetBValue(shown)));
}

TEST_F(CKelvoNTViewTest, EditsListsAndTextsOnTheScreenTakeThePalettesControlColours) {
    auto* edit = new QLineEdit(m_view.get());
    auto* list = new QListWidget(m_view.get());
    auto* button = new QPushButton(m_view.get());
    const QColor buttonText = button->palette().color(QPalette::ButtonText);
    for (QWidget* child : std::initializer_list<QWidget*>{edit, list, button}) {
        child->ensurePolished();
    }
    // By day: black on white.
    for (QWidget* control : std::initializer_list<QWidget*>{edit, list}) {
        EXPECT_EQ(control->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(control->palette().color(QPalette::Base), QColor(Qt::white));
    }
    const CScreenPalettes night = NightPalettes();
    ASSERT_TRUE(night.IsNight());
    {
        const CScreenPaletteScope scope(night);
        m_view->OnPaletteChanged();
        // At night: light grey on black.
        for (QWidget* control : std::initializer_list<QWidget*>{edit, list}) {
            EXPECT_EQ(control->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
            EXPECT_EQ(control->palette().color(QPalette::Base), QColor(Qt::black));
        }
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), buttonText);
    }
    m_view->OnPaletteChanged();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(CKelvoNTViewTest, PressAndReleaseOfAKeyReachTheKeyInput) {
    Press({170, 60});
    EXPECT_EQ(PressedName(), "tx");
    Release({170, 60});
    EXPECT_EQ(PressedName(), "-");
    EXPECT_EQ(m_input.Take(), (Calls{"press:tx", "release:tx"}));
    EXPECT_EQ(m_host.m_message, "");
    EXPECT_EQ(m_host.m_resets, 2);
}

TEST_F(CKelvoNTViewTest, AClickOnNoKeyShowsTheScreenNameAndOnlyTheReleaseIsOffered) {
    Press({300, 250});
    Release({300, 250});
    EXPECT_EQ(m_host.m_message, "MAIN");
    EXPECT_EQ(m_input.Take(), (Calls{"release:-"}));
}

TEST_F(CKelvoNTViewTest, AMomentaryKeyLetsGoWhenThePointerLeavesItUnlessCtrlIsHeld) {
    Press({200, 80});
    Move({210, 90});
    Move({300, 250});
    EXPECT_EQ(PressedName(), "-");
    Release({300, 250});
    EXPECT_EQ(m_input.Take(), (Calls{"press:tx", "release:tx", "release:-"}));

    Press({200, 80});
    Move({300, 250}, Qt::ControlModifier);
    EXPECT_EQ(PressedName(), "tx");
    Release({300, 250});
    EXPECT_EQ(m_input.Take(), (Calls{"press:tx", "release:tx"}));
}

TEST_F(CKelvoNTViewTest, MovesGoToASliderAndNotToALatchingKey) {
    Press({20, 160});
    Move({60, 165});
    Move({300, 250});
    Release({300, 250});
    Press({110, 20});
    Move({300, 250});
    EXPECT_EQ(PressedName(), "sel");
    Release({300, 250});
    EXPECT_EQ(m_input.Take(),
              (Calls{"press:vol", "move:vol", "move:vol", "release:vol", "press:sel", "release:sel"}));
}

TEST_F(CKelvoNTViewTest, ADoubleClickOnNoKeyLetsTheModalFunctionLeaveItsMode) {
    Press({300, 250});
    Release({300, 250});
    m_input.m_leaveModeOnDoubleClick = true;
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, {300, 250});
    Release({300, 250});
    EXPECT_EQ(m_input.Take(), (Calls{"release:-", "dblclick", "release:-"}));

    // Without a mode to leave, and on a key, the second click presses again.
    m_input.m_leaveModeOnDoubleClick = false;
    Press({110, 20});
    Release({110, 20});
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, {110, 20});
    Release({110, 20});
    EXPECT_EQ(m_input.Take(), (Calls{"press:sel", "release:sel", "press:sel", "release:sel"}));
}

TEST_F(CKelvoNTViewTest, TheRightButtonFollowsTheRightMouseMode) {
    CRecordingServices services;
    m_rightMouseMode = CKelvoNTView::RightMousePtt;
    Press({110, 20}, Qt::RightButton);
    Release({110, 20}, Qt::RightButton);
    Press({300, 250}, Qt::RightButton);
    Release({300, 250}, Qt::RightButton);
    EXPECT_EQ(services.Calls(), (Calls{"P32805:1", "P32805:0", "P32805:1", "P32805:0"}));
    EXPECT_EQ(m_input.Take(), Calls{});

    m_rightMouseMode = CKelvoNTView::RightMouseSelect;
    Press({110, 20}, Qt::RightButton);
    EXPECT_EQ(PressedName(), "sel");
    Release({110, 20}, Qt::RightButton);
    Press({300, 250}, Qt::RightButton);
    Release({300, 250}, Qt::RightButton);
    EXPECT_EQ(m_input.Take(), (Calls{"right-down:sel", "right-up:sel"}));

    m_rightMouseMode = CKelvoNTView::RightMouseNone;
    Press({110, 20}, Qt::RightButton);
    Release({110, 20}, Qt::RightButton);
    EXPECT_EQ(m_input.Take(), Calls{});
    EXPECT_EQ(services.Calls().size(), 4u);
}

TEST_F(CKelvoNTViewTest, DeletingTheKeysForgetsThePressedKey) {
    Press({110, 20});
    m_doc.DeleteAllKeys();
    EXPECT_EQ(m_view->GetPressedKey(), nullptr);
    Release({110, 20});
    EXPECT_EQ(m_input.Take(), (Calls{"press:sel", "release:-"}));
}

// A key action draws each call on the picture at once and holds no painter
// on it between two drawings, so its handler may have the view drawn again
// meanwhile (a modal dialog's event loop after a resize) or hide it, and
// still set its key's state: a hidden view only takes the state.
TEST_F(CKelvoNTViewTest, AKeyActionMayRedrawOrHideItsViewBetweenItsDrawings) {
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    QCoreApplication::sendPostedEvents();
    // The slider, which no other key overlaps.
    CScreenKey* vol = CKelvoNTDoc::KeyView(*m_doc.KeyAt({20, 160}));
    m_input.m_handler = [&](CCanvas& dc) {
        vol->SetState(100, &dc, 1);
        EXPECT_TRUE(PictureIsWhole(*m_view));
        m_view->resize(420, 320);
        m_view->repaint();
        vol->SetState(0, &dc, 1);
        EXPECT_TRUE(PictureIsWhole(*m_view));
        m_view->hide();
        vol->SetState(60, &dc, 1);
        EXPECT_TRUE(m_view->Picture().isNull());
    };
    Press({20, 160});
    EXPECT_EQ(m_input.Take(), Calls{"press:vol"});
    EXPECT_EQ(vol->GetState(), 60);
    EXPECT_TRUE(m_view->Picture().isNull());
}

}  // namespace
