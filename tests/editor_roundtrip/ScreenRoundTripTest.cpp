#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include <QProcess>
#include <QRect>
#include <QStringList>

#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/app/CommandIds.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/KeyOperations.h"
#include "tests/editor_shell/EditorFixture.h"

namespace {

QPoint Centre(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

QRect ToRect(const CRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Where the position program's screen document puts the keys of a screen
// file, read from runtime_screen_keys in a process of its own; none when it
// cannot open the file.
std::optional<std::vector<QRect>> RuntimeKeyRects(const std::filesystem::path& screen) {
    QProcess process;
    process.start(QStringLiteral(VEXL_RUNTIME_SCREEN_KEYS), {QString::fromStdString(screen.string())});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "runtime_screen_keys: " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    std::vector<QRect> rects;
    for (const QString& line :
         QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ');
        if (fields.size() != 4) {
            ADD_FAILURE() << "runtime_screen_keys printed " << line.toStdString();
            return std::nullopt;
        }
        rects.emplace_back(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt());
    }
    return rects;
}

class ScreenRoundTrip : public CEditorFixture {};

}  // namespace

// Keys moved and deleted in the editor are where the position program's
// screen document finds them in the saved file.
TEST_F(ScreenRoundTrip, TheRuntimeSeesTheEditedScreen) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("DISPATCH");
    ASSERT_NE(doc, nullptr);
    CKelvowinView& view = *doc->GetFirstView();
    ASSERT_GE(doc->Keys().size(), 6U);
    const size_t keyCount = doc->Keys().size();

    const CRect movedFrom = GetKeyRect(*doc->Keys().at(4));
    Drag(view, Centre(movedFrom), Centre(movedFrom) + QPoint(300, 400));
    CRect movedTo = movedFrom.Offset(300, 400);
    view.SnapRect(movedTo, 1);
    const auto atPlace = [doc](const CRect& r) {
        return std::count_if(doc->Keys().begin(), doc->Keys().end(),
                             [&r](const auto& key) { return GetKeyRect(*key) == r; });
    };
    ASSERT_EQ(atPlace(movedTo), 1);

    const CRect deleted = GetKeyRect(*doc->Keys().at(0));
    Press(view, Centre(deleted));
    Release(view, Centre(deleted));
    m_app->Frame().OnCommand(kCmdEditClear);
    ASSERT_EQ(doc->Keys().size(), keyCount - 1);
    m_app->Frame().OnCommand(kCmdFileSave);
    ASSERT_FALSE(doc->IsModified());

    const std::optional<std::vector<QRect>> runtime = RuntimeKeyRects(SampleScreenPath("DISPATCH"));
    ASSERT_TRUE(runtime.has_value());
    ASSERT_EQ(runtime->size(), keyCount - 1);
    int atNewPlace = 0;
    for (const QRect& rect : *runtime) {
        atNewPlace += rect == ToRect(movedTo) ? 1 : 0;
        EXPECT_NE(rect, ToRect(movedFrom));
        EXPECT_NE(rect, ToRect(deleted));
    }
    EXPECT_EQ(atNewPlace, 1);
}
