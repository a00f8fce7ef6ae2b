// Screens with unsaved changes kept without a question, as the editor does
// when a signal ends it.

#include <algorithm>
#include <fstream>

#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "model/screens/CScreenFile.h"
#include "platform/FileSystem.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/CLogCapture.h"

namespace fs = std::filesystem;

namespace {

class ScreenRecoveryTest : public CEditorFixture {};

std::vector<uint8_t> RecoveryBytesOf(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

bool RecoveryLogHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Each changed screen beside its file under a name no earlier copy holds
// (an untitled one in the groups folder), never over a saved file, out of
// every screen list; unchanged screens are left alone.
TEST_F(ScreenRecoveryTest, ChangedScreensAreKeptBesideTheirFiles) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* dispatch = OpenSampleScreen("DISPATCH");
    ASSERT_NE(OpenSampleScreen("PHONES"), nullptr);
    ASSERT_NE(dispatch, nullptr);
    const fs::path dispatchFile = SampleScreenPath("DISPATCH");
    const fs::path phonesFile = SampleScreenPath("PHONES");
    const std::vector<uint8_t> dispatchSaved = RecoveryBytesOf(dispatchFile);
    const std::vector<uint8_t> phonesSaved = RecoveryBytesOf(phonesFile);
    std::ofstream(dispatchFile.string() + ".recovered") << "earlier";
    dispatch->SetBackColor(0x123456);
    CKelvowinDoc* untitled = m_app->OnFileNew();
    untitled->SetBackColor(0x00FF00);

    CLogCapture log;
    ASSERT_TRUE(m_app->KeepUnsavedScreens());
    const std::vector<std::string> lines = log.Take();
    EXPECT_TRUE(m_boxes->Asked().empty());

    const fs::path dispatchCopy = dispatchFile.string() + ".recovered.2";
    CScreenFile kept;
    ASSERT_TRUE(kept.LoadFile(dispatchCopy));
    EXPECT_EQ(kept.m_info.m_crBackground, 0x123456U);
    EXPECT_EQ(kept.Keys().size(), dispatch->Keys().size());
    EXPECT_TRUE(RecoveryLogHas(
        lines, "the unsaved changes of " + dispatchFile.string() + " are kept in " + dispatchCopy.string()));
    EXPECT_EQ(RecoveryBytesOf(dispatchFile.string() + ".recovered"),
              (std::vector<uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));

    const fs::path untitledCopy = GroupsFolder() / (ToUpperAscii(untitled->GetTitle()) + ".SCN.recovered");
    ASSERT_TRUE(kept.LoadFile(untitledCopy));
    EXPECT_EQ(kept.m_info.m_crBackground, 0x00FF00U);
    EXPECT_TRUE(
        RecoveryLogHas(lines, untitled->GetTitle() + " (untitled) are kept in " + untitledCopy.string()));

    // The saved files keep their bytes; the unchanged screen has no copy.
    EXPECT_EQ(RecoveryBytesOf(dispatchFile), dispatchSaved);
    EXPECT_EQ(RecoveryBytesOf(phonesFile), phonesSaved);
    EXPECT_FALSE(fs::exists(phonesFile.string() + ".recovered"));
    EXPECT_EQ(lines.size(), 2U);
    // No screen list takes a copy for a screen.
    for (const std::string& name : ListFilesMatching(dispatchFile.parent_path(), "*.scn")) {
        EXPECT_EQ(name.find("recovered"), std::string::npos) << name;
    }
}

// A copy that cannot be written is told, and the others are still kept.
TEST_F(ScreenRecoveryTest, ACopyThatCannotBeWrittenIsTold) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* dispatch = OpenSampleScreen("DISPATCH");
    ASSERT_NE(dispatch, nullptr);
    // A file where the screen's folder should be: nothing can be made in it.
    const fs::path notAFolder = Root() / "plain";
    std::ofstream(notAFolder) << "x";
    CKelvowinDoc* lost = m_app->OnFileNew();
    lost->SetPathName(notAFolder / "LOST.SCN");
    lost->SetBackColor(0x00FF00);
    dispatch->SetBackColor(0x123456);

    CLogCapture log;
    EXPECT_FALSE(m_app->KeepUnsavedScreens());
    const std::vector<std::string> lines = log.Take();
    EXPECT_TRUE(RecoveryLogHas(lines, "the unsaved changes of " + (notAFolder / "LOST.SCN").string() +
                                          " cannot be kept in " +
                                          (notAFolder / "LOST.SCN.recovered").string() + " and are lost"));
    EXPECT_TRUE(fs::exists(SampleScreenPath("DISPATCH").string() + ".recovered"));
}

}  // namespace
