#include <gtest/gtest.h>
#include <algorithm>

#include <QRect>

#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/app/CommandIds.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/KeyOperations.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "tests/editor_shell/EditorFixture.h"

namespace {

QPoint Centre(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

QRect ToRect(const CRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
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

    CKelvoNTDoc runtime;
    ASSERT_TRUE(runtime.OnOpenDocument(SampleScreenPath("DISPATCH"), QSize(1280, 1024)));
    ASSERT_EQ(runtime.Keys().size(), keyCount - 1);
    int atNewPlace = 0;
    for (const auto& key : runtime.Keys()) {
        const QRect rect = CKelvoNTDoc::KeyView(*key)->GetRect();
        atNewPlace += rect == ToRect(movedTo) ? 1 : 0;
        EXPECT_NE(rect, ToRect(movedFrom));
        EXPECT_NE(rect, ToRect(deleted));
    }
    EXPECT_EQ(atNewPlace, 1);
}
