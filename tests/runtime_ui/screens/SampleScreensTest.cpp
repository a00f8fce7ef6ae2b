// The sample configuration as the position program shows it: every screen
// built against the sample's system map, every key drawn at the key fonts.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFontMetrics>

#include "drawing/CRecordingCanvas.h"
#include "drawing/KeyFont.h"
#include "model/FunctionTypeIds.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/e911/CE911AliDisplayHndlr.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

const QSize kSampleScreen(1280, 1024);

// Where a text drawn on a key does not fit its text rectangle at its font,
// laid out with the flags (a caption: centred and broken at blanks): a line
// wider than the rectangle, or more lines than its height holds. Empty when
// it fits.
std::string Misfit(const CRecordingCanvas::Call& call,
                   int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap) {
    const int width = call.args.at(2) - call.args.at(0);
    const int height = call.args.at(3) - call.args.at(1);
    const QFontMetrics metrics(MakeQFont(call.font));
    QString text = QString::fromLatin1(call.text.c_str());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 1 << 20), flags, text);
    if (needed.width() <= width && needed.height() <= height) {
        return {};
    }
    return "\"" + call.text + "\" needs " + std::to_string(needed.width()) + "x" +
           std::to_string(needed.height()) + " in " + std::to_string(width) + "x" + std::to_string(height);
}

// The caller's location record the rack's scenario sends with its E911
// call: the texts of its ALI blocks (telephone status 0x32, sub-type 7:
// the trunk's name at 9, the block count, the block's index, its length,
// then its text from 14), in order.
std::string ScenarioAliRecord() {
    std::ifstream in(std::filesystem::path(VEXL_SOURCE_DIR) / "scripts" / "rack-scenario");
    std::string record;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != "inject") {
            continue;
        }
        std::vector<char> bytes;
        while (words >> word) {
            bytes.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
        }
        if (bytes.size() > 14 && bytes[4] == 0x32 && (static_cast<uint8_t>(bytes[5]) >> 3) == 7) {
            record.append(bytes.begin() + 14, bytes.end());
        }
    }
    return record;
}

// The record with the caller's house number (characters 30 to 37) made
// that of the given call.
std::string NumberedAliRecord(const std::string& record, int call) {
    const std::string number = std::to_string(call);
    std::string numbered = record;
    numbered.replace(30, 8, number + std::string(8 - number.size(), ' '));
    return numbered;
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

    // The E911 screen's ALI display.
    static CRtFunction* AliDisplay(const Built& built) {
        for (const auto& key : built.doc.Keys()) {
            if (CKelvoNTDoc::KeyView(*key)->FunctionType() == FunctionTypeId::E911AliDisplay) {
                return key.get();
            }
        }
        return nullptr;
    }

    // The record arrives for an ALI request of the display's group and the
    // display shows it, as on "ALI Data Received".
    static void ShowRequestedAli(CRtFunction& display, const std::string& record) {
        ASSERT_EQ(ThePositionState().StartAliRequest(1, "4065551212"), 1);
        ThePositionState().ClearAliText();
        ThePositionState().AppendAliText(record, record.size());
        display.GetHandler()->OnNotify(CE911AliDisplayHndlr::kFunctionType,
                                       CE911AliDisplayHndlr::kEventAliReceived,
                                       CE911AliDisplayHndlr::kRequestedAli, nullptr);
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

// The record the rack's scenario sends shows whole in the E911 screen's ALI
// display: every line of it, the police, fire and ambulance lines last,
// within the display's face at its font.
TEST_F(SampleScreensTest, TheAliDisplayShowsTheScenariosWholeRecord) {
    const std::string record = ScenarioAliRecord();
    ASSERT_EQ(record.size(), 382U);
    const auto built = Build(ScreenPath(kSampleE911Screen));
    CRtFunction* display = AliDisplay(*built);
    ASSERT_NE(display, nullptr);
    ShowRequestedAli(*display, record);

    CRecordingCanvas canvas;
    CKelvoNTDoc::KeyView(*display)->Paint(&canvas);
    const auto texts = canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_NE(texts[0].text.find("HELENA POLICE"), std::string::npos);
    EXPECT_NE(texts[0].text.find("ST JOHNS AMB"), std::string::npos);
    EXPECT_EQ(Misfit(texts[0], Qt::AlignLeft | Qt::AlignTop), "");
}

// A record that differs on every call (here its house number) is drawn in
// the ALI display of the shown E911 screen each time; the texts the view
// keeps as drawn stay within their byte limit however many calls come.
TEST_F(SampleScreensTest, ManyDistinctAliRecordsKeepTheViewsTextImagesWithinTheirLimit) {
    const std::string record = ScenarioAliRecord();
    ASSERT_EQ(record.size(), 382U);
    const auto built = Build(ScreenPath(kSampleE911Screen));
    built->view->EnsurePicture();
    CRtFunction* display = AliDisplay(*built);
    ASSERT_NE(display, nullptr);
    const CTextImageCache& texts = built->view->TextImages();
    const size_t before = texts.Size();
    ASSERT_GT(before, 0U);

    ShowRequestedAli(*display, NumberedAliRecord(record, 0));
    // The record was drawn and kept.
    ASSERT_EQ(texts.Size(), before + 1);
    for (int call = 1; call < 2000; ++call) {
        ShowRequestedAli(*display, NumberedAliRecord(record, call));
        ASSERT_LE(texts.Bytes(), texts.ByteLimit()) << "call " << call;
    }
    // The view still keeps texts: the limit drops the oldest, not all.
    EXPECT_GT(texts.Size(), 1U);
}

}  // namespace
