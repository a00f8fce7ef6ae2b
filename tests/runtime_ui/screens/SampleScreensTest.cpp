// The sample configuration as the position program shows it: every screen
// built against the sample's system map, every key drawn at the key fonts.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFontMetrics>

#include "drawing/CRecordingCanvas.h"
#include "drawing/KeyFont.h"
#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

const QSize kSampleScreen(1280, 1024);

// Where a caption drawn on a key does not fit its text rectangle at its
// font, broken at blanks as the key draws it: a line wider than the
// rectangle, or more lines than its height holds. Empty when it fits.
std::string Misfit(const CRecordingCanvas::Call& call) {
    const int width = call.args.at(2) - call.args.at(0);
    const int height = call.args.at(3) - call.args.at(1);
    const QFontMetrics metrics(MakeQFont(call.font));
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             QString::fromLatin1(call.text.c_str()));
    if (needed.width() <= width && needed.height() <= height) {
        return {};
    }
    return "\"" + call.text + "\" needs " + std::to_string(needed.width()) + "x" +
           std::to_string(needed.height()) + " in " + std::to_string(width) + "x" + std::to_string(height);
}

class SampleScreensTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteSampleRoot(m_root.Path(), error)) << error;
        ASSERT_TRUE(m_map.Load(SampleGroupsFolder(m_root.Path()) / "QELMAP.DAT"));
        TheCardTable().BuildCardTable(&m_map);
    }
    void TearDown() override {
        ResourceRegistry().RemoveAll();
        FunctionTypeRegistry().RemoveAll();
        AssignableChannelRegistry().RemoveAll();
    }

    std::filesystem::path ScreenPath(std::string_view screen) const {
        return SampleGroupsFolder(m_root.Path()) / std::string(kSampleGroup) / (std::string(screen) + ".SCN");
    }

    // Opens a screen and builds its keys on a view, as the program does.
    struct Built {
        CKelvoNTDoc doc;
        std::unique_ptr<CKelvoNTView> view;
    };
    std::unique_ptr<Built> Build(const std::filesystem::path& path) {
        auto built = std::make_unique<Built>();
        EXPECT_TRUE(built->doc.OnOpenDocument(path, kSampleScreen)) << path;
        built->view = std::make_unique<CKelvoNTView>(built->doc);
        built->view->resize(kSampleScreen);
        built->doc.SetUpKeys(*built->view);
        return built;
    }

    CPositionRuntimeGuard m_globals;
    CTempDir m_root;
    CQelMap m_map;
};

TEST_F(SampleScreensTest, EveryKeyIsLabelledAndEveryCaptionLineFitsItsKey) {
    int drawn = 0;
    for (std::string_view screen : {kSampleMainScreen, kSamplePhoneScreen, kSampleE911Screen,
                                    kSamplePagingScreen, kSamplePopupScreen}) {
        const auto built = Build(ScreenPath(screen));
        ASSERT_FALSE(built->doc.Keys().empty()) << screen;
        for (const auto& key : built->doc.Keys()) {
            CScreenKey* view = CKelvoNTDoc::KeyView(*key);
            const std::string caption = view->UpLook().caption;
            SCOPED_TRACE(std::string(screen) + ": " + view->Name());
            EXPECT_FALSE(caption.empty());
            CRecordingCanvas canvas;
            view->Paint(&canvas);
            for (const auto& call : canvas.CallsNamed("DrawText")) {
                if (call.text == caption) {
                    ++drawn;
                    EXPECT_EQ(Misfit(call), "");
                }
            }
        }
    }
    // The buttons and cells draw their captions (the display keys show
    // their calls and records instead).
    EXPECT_GE(drawn, 40);
}

// A channel cell shows its channel's name once its screen is built, whatever
// the key's stored text: a TRC's frequency name, a TRI receiver's name.
TEST_F(SampleScreensTest, ChannelCellsShowTheirChannelsNamesOnceBuilt) {
    CScreenFile file;
    ASSERT_TRUE(file.LoadFile(ScreenPath(kSampleMainScreen)));
    for (auto& key : file.Keys()) {
        key->m_offLook.m_strText = key->m_onLook.m_strText = "";
    }
    const auto path = m_root.Path() / "BLANK.SCN";
    ASSERT_TRUE(file.SaveFile(path));

    const auto built = Build(path);
    std::vector<std::string> names;
    for (const auto& key : built->doc.Keys()) {
        const CScreenKey* view = CKelvoNTDoc::KeyView(*key);
        if (view->FunctionType() == FunctionTypeId::ChannelCell) {
            names.insert(names.begin(), view->UpLook().caption);  // the keys run in reverse file order
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"FIRE", "POLICE", "EMS", "NORTH RX", "SOUTH RX", "EAST RX"}));
}

}  // namespace
