#include "runtime/ui/CBuildRecorderFileDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <memory>

#include "platform/CMessageBox.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr uint64_t kBuildDlgBlocks = 3;
constexpr uint64_t kBuildDlgBlockBytes = 220500;

// The wait box is up, with its texts, while the block file is made at its
// full length; it then goes by itself, and says it built the file.
TEST(BuildRecorderFileDlgTest, ShowsTheWaitBoxWhileTheBlockFileIsBuiltThenCloses) {
    const CTempDir dir;
    const auto path = dir.Path() / "SELREC.REC";
    bool sawBox = false;
    auto host = std::make_shared<CRunningHost>([&](QWidget& dialog) {
        sawBox = dialog.objectName() == "172" && dialog.windowTitle() == "Build Recorder File" &&
                 Control<QLabel>(dialog, "IDC_BUILD_TEXT").text() ==
                     "Building Recall Recorder Files. This may take several seconds." &&
                 Control<QLabel>(dialog, "IDC_PLEASE_WAIT").text() == "Please wait...";
        ExpectNamedControls(dialog);
    });
    const CMessageBox::Scope scope(host);
    EXPECT_TRUE(CBuildRecorderFileDlg::Build(path, kBuildDlgBlocks * kBuildDlgBlockBytes, nullptr));
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(std::filesystem::file_size(path), kBuildDlgBlocks * kBuildDlgBlockBytes);
    EXPECT_EQ(ShownWindow<CBuildRecorderFileDlg>(), nullptr);
}

// A file that cannot be made (its folder is gone) closes the box all the
// same and says so; nothing is left behind. Without windows the file is
// built all the same.
TEST(BuildRecorderFileDlgTest, AFileThatCannotBeMadeClosesTheBoxAndSaysSo) {
    const CTempDir dir;
    auto host = std::make_shared<CRunningHost>([](QWidget&) {});
    {
        const CMessageBox::Scope scope(host);
        EXPECT_FALSE(
            CBuildRecorderFileDlg::Build(dir.Path() / "gone" / "TELREC.REC", kBuildDlgBlockBytes, nullptr));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "gone"));
    }
    EXPECT_EQ(ShownWindow<CBuildRecorderFileDlg>(), nullptr);
    EXPECT_TRUE(CBuildRecorderFileDlg::Build(dir.Path() / "TELREC.REC", kBuildDlgBlockBytes, nullptr));
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "TELREC.REC"), kBuildDlgBlockBytes);
}

}  // namespace
