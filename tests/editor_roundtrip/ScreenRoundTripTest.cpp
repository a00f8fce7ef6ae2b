#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/KeyOperations.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"

namespace {

QPoint Centre(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

QRect ToRect(const CRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A key as the position program's screen document makes it: its place, and
// whether its view is drawn as a plain button.
struct CRuntimeKey {
    QRect rect;
    bool button = false;
};

// The keys of a screen file as the position program's screen document makes
// them, read from runtime_screen_keys in a process of its own (with a
// picture of the screen as its view draws it); none when it cannot open the
// file.
std::optional<std::vector<CRuntimeKey>> RuntimeKeys(const std::filesystem::path& screen,
                                                    const std::filesystem::path& picture = {}) {
    QStringList arguments{QString::fromStdString(screen.string())};
    if (!picture.empty()) {
        arguments << QString::fromStdString(picture.string());
    }
    QProcess process;
    process.start(QStringLiteral(VEXL_RUNTIME_SCREEN_KEYS), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "runtime_screen_keys: " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    std::vector<CRuntimeKey> keys;
    for (const QString& line :
         QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ');
        if (fields.size() != 5) {
            ADD_FAILURE() << "runtime_screen_keys printed " << line.toStdString();
            return std::nullopt;
        }
        keys.push_back({QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt()),
                        fields[4] == u"button"});
    }
    return keys;
}

class ScreenRoundTrip : public CEditorFixture {};

bool HasLineEnding(const std::vector<std::string>& lines, const std::string& end) {
    return std::any_of(lines.begin(), lines.end(),
                       [&end](const std::string& line) { return line.ends_with(end); });
}

}  // namespace

// The group as the editor saved it runs in the position program against
// the simulated rack, through the card driver daemon: every screen opens.
TEST_F(ScreenRoundTrip, TheSavedGroupRunsAgainstTheRack) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("DISPATCH");
    ASSERT_NE(doc, nullptr);
    CKelvowinView& view = *doc->GetFirstView();
    const CRect moved = GetKeyRect(*doc->Keys().at(2));
    Drag(view, Centre(moved), Centre(moved) + QPoint(200, 300));
    const CRect deleted = GetKeyRect(*doc->Keys().at(0));
    Press(view, Centre(deleted));
    Release(view, Centre(deleted));
    m_app->Frame().OnCommand(kCmdEditClear);
    m_app->Frame().OnCommand(kCmdFileSave);
    ASSERT_FALSE(doc->IsModified());

    const CTempDir run;
    const std::string device = (run / "cicdev").string();
    const std::string rackLink = (run / "rack").string();
    CChildProcess daemon(VEXL_OVANDRA, {"--socket", device, "--rack", rackLink});
    CChildProcess rack(VEXL_RACK, {"--root", Root().string(), "--position", "POS 1=" + rackLink});
    ASSERT_TRUE(rack.WaitForLine("vexl-rack: ready", std::chrono::seconds(30))) << JoinedLines(rack.Lines());
    CChildProcess position(VEXL_KELVONT, {"--root", Root().string(), "--device", device},
                           {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(position.WaitForLine("kelvont: running", std::chrono::seconds(60)))
        << JoinedLines(position.Lines());
    EXPECT_TRUE(HasLineEnding(position.Lines(),
                              "kelvont: running, group SAMPLE, 5 screens open, home screen DISPATCH"))
        << JoinedLines(position.Lines());
    position.Signal(SIGTERM);
    EXPECT_EQ(position.WaitForExit(std::chrono::seconds(30)), 0);
    rack.Signal(SIGTERM);
    EXPECT_EQ(rack.WaitForExit(std::chrono::seconds(30)), 0);
}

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

    const std::optional<std::vector<CRuntimeKey>> runtime = RuntimeKeys(SampleScreenPath("DISPATCH"));
    ASSERT_TRUE(runtime.has_value());
    ASSERT_EQ(runtime->size(), keyCount - 1);
    int atNewPlace = 0;
    for (const auto& [rect, button] : *runtime) {
        atNewPlace += rect == ToRect(movedTo) ? 1 : 0;
        EXPECT_NE(rect, ToRect(movedFrom));
        EXPECT_NE(rect, ToRect(deleted));
    }
    EXPECT_EQ(atNewPlace, 1);
}

// Points of each band of a key's face, away from its caption, where the
// design view and the position's view must show the same colour: the
// middle of the rows both programs give the band, a few pixels in from its
// left and right ends. The two programs place the bands a pixel or two
// apart (the control insets its text area, the position's bands follow the
// face), so only points inside both are compared.
std::vector<QPoint> BandPoints(const CKelvoKey& key) {
    const int g = key.m_offLook.m_nBorderWidth + key.m_offLook.m_nBevelWidth;
    const int width = key.m_nWidth;
    const int height = key.m_nHeight;
    const int n = std::clamp(key.m_nLines, 1, 5);
    const int positionBand = (height - 2 * g) / n;
    const int controlTop = g + 2;
    const int controlBand = (height - g - 1 - controlTop) / n;
    std::vector<QPoint> points;
    for (int i = 1; i <= n; ++i) {
        const int top = std::max(g + (i - 1) * positionBand + 1, controlTop + (i - 1) * controlBand + 1);
        const int bottom = std::min(g + i * positionBand - 2, controlTop + i * controlBand - 1);
        const int y = (top + bottom) / 2;
        points.emplace_back(g + 4, y);
        points.emplace_back(width - g - 5, y);
    }
    return points;
}

// The design view shows each key's face and bands in the colours the
// position's view gives them: a line below the caption is empty at design
// time, and the position shows an empty line in the look's face colour.
TEST_F(ScreenRoundTrip, DesignedKeysShowThePositionsFaceAndBandColours) {
    ASSERT_TRUE(StartEditor());
    const CTempDir pictures;
    int multiLine = 0;
    for (const char* screen : {"PHONES", "DISPATCH"}) {
        SCOPED_TRACE(screen);
        CKelvowinDoc* doc = OpenSampleScreen(screen);
        ASSERT_NE(doc, nullptr);
        const std::filesystem::path picture = pictures.Path() / (std::string(screen) + ".png");
        const std::optional<std::vector<CRuntimeKey>> runtime =
            RuntimeKeys(SampleScreenPath(screen), picture);
        ASSERT_TRUE(runtime.has_value());
        ASSERT_EQ(runtime->size(), doc->Keys().size());
        const QImage position(QString::fromStdString(picture.string()));
        ASSERT_FALSE(position.isNull());
        for (const auto& key : doc->Keys()) {
            const QRect rect = ToRect(GetKeyRect(*key));
            const auto same = std::find_if(runtime->begin(), runtime->end(),
                                           [&rect](const CRuntimeKey& k) { return k.rect == rect; });
            ASSERT_NE(same, runtime->end()) << key->m_offLook.m_strText;
            // A list, a text display or a channel cell has a face of its own
            // at the position; the editor shows it as a button.
            if (!same->button) {
                continue;
            }
            CLumox12* control = KeyControl(*key);
            ASSERT_NE(control, nullptr);
            const QImage designed = control->Window()->grab().toImage();
            ASSERT_EQ(designed.size(), rect.size());
            multiLine += key->m_nLines > 1 ? 1 : 0;
            for (const QPoint& p : BandPoints(*key)) {
                EXPECT_EQ(QColor(designed.pixel(p)).name().toStdString(),
                          QColor(position.pixel(rect.topLeft() + p)).name().toStdString())
                    << key->m_offLook.m_strText << " at " << p.x() << "," << p.y();
            }
        }
    }
    EXPECT_GT(multiLine, 0) << "no key with bands below its caption was compared";
}
