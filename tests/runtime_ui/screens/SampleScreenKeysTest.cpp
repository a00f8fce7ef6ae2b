// The sample's screens in the position program put together (not started):
// the operator's clicks go through the real screen views, key router,
// handlers and application object, so a key that hides, shows or changes
// the screen it is drawn on meets the view as it does in the program.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "model/FunctionTypeIds.h"
#include "model/functions/CWindowTimer.h"
#include "model/screens/CScreenFile.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/CKelvoNTProgram.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

class SampleScreenKeysTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteSampleRoot(m_root.Path(), error)) << error;
    }

    fs::path ScreenPath(std::string_view screen) const {
        return SampleGroupsFolder(m_root.Path()) / std::string(kSampleGroup) / (std::string(screen) + ".SCN");
    }

    // The program made and the sample's screens opened in its shown main
    // window, the home screen (DISPATCH) on top.
    void Open() {
        m_program = std::make_unique<CKelvoNTProgram>(CProgramOptions{});
        ASSERT_TRUE(App().SetGroupFolder(std::string(kSampleGroup)));
        m_program->Frame().show();
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(App().ReloadScreens(), 0);
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(View(kSampleMainScreen).isVisible());
    }

    CKelvoNTApp& App() { return m_program->App(); }

    CKelvoNTView& View(std::string_view screen) {
        auto* view = dynamic_cast<CKelvoNTView*>(App().FindScreenView(screen));
        EXPECT_NE(view, nullptr) << screen;
        return *view;
    }

    // The key of a screen with this caption.
    CScreenKey& Key(std::string_view screen, std::string_view caption) {
        for (const auto& key : View(screen).GetDocument().Keys()) {
            CScreenKey* keyView = CKelvoNTDoc::KeyView(*key);
            if (keyView->UpLook().caption == caption) {
                return *keyView;
            }
        }
        ADD_FAILURE() << "no key " << caption << " on " << screen;
        return *CKelvoNTDoc::KeyView(*View(screen).GetDocument().Keys().front());
    }

    // Presses and releases the left button in the middle of a key, as the
    // operator clicks it.
    void Click(std::string_view screen, std::string_view caption) {
        CKelvoNTView& view = View(screen);
        const QPointF point = Key(screen, caption).GetRect().center();
        QMouseEvent press(QEvent::MouseButtonPress, point, view.mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, view.mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(&view, &release);
        QCoreApplication::sendPostedEvents();
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    std::unique_ptr<CKelvoNTProgram> m_program;
};

// TOOLS opens the pop-up over the dispatch screen; its CLOSE key hides the
// pop-up and then goes up, and the position goes on: the pop-up opens and
// closes again.
TEST_F(SampleScreenKeysTest, TheToolsPopupClosesByItsCloseKeyAndOpensAgain) {
    Open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click(kSampleMainScreen, kSamplePopupScreen);
        ASSERT_TRUE(View(kSamplePopupScreen).isVisible());

        Click(kSamplePopupScreen, "CLOSE");
        EXPECT_FALSE(View(kSamplePopupScreen).isVisible());
        EXPECT_TRUE(View(kSampleMainScreen).isVisible());
        EXPECT_TRUE(App().GetPopupNames().empty());
        EXPECT_EQ(Key(kSamplePopupScreen, "CLOSE").GetState(), 0);
        // A hidden screen keeps no picture: the key went up without drawing.
        EXPECT_TRUE(View(kSamplePopupScreen).Picture().isNull());
        EXPECT_TRUE(PictureIsWhole(View(kSampleMainScreen)));
    }
}

// A window timer key with auto-hide on the pop-up hides the pop-up it sits
// on and then starts its count-down, which it shows on its own key: the
// hidden key keeps the text, and the pop-up opens again.
TEST_F(SampleScreenKeysTest, AWindowTimerHidingItsOwnPopupKeepsItsCountDown) {
    CScreenFile tools;
    ASSERT_TRUE(tools.LoadFile(ScreenPath(kSamplePopupScreen)));
    for (auto& key : tools.Keys()) {
        if (key->m_offLook.m_strText == "BACK") {
            auto timer = std::make_unique<CWindowTimer>();
            timer->m_dwInterval = 90;
            timer->m_bAutoHide = 1;
            timer->m_strScreenName = std::string(kSamplePopupScreen);
            key->m_wFunctionTypeId = FunctionTypeId::WindowTimer;
            key->SetFunction(std::move(timer));
        }
    }
    ASSERT_TRUE(tools.SaveFile(ScreenPath(kSamplePopupScreen)));
    Open();

    Click(kSampleMainScreen, kSamplePopupScreen);
    ASSERT_TRUE(View(kSamplePopupScreen).isVisible());
    Click(kSamplePopupScreen, "BACK");
    EXPECT_FALSE(View(kSamplePopupScreen).isVisible());
    EXPECT_EQ(Key(kSamplePopupScreen, "BACK").DownLook().caption, "BACK\r\n1:30");

    Click(kSampleMainScreen, kSamplePopupScreen);
    EXPECT_TRUE(View(kSamplePopupScreen).isVisible());
}

}  // namespace
