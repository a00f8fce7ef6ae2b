#include <gtest/gtest.h>

#include "model/functions/COpfnMacroArray.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CTempDir.h"

// A key recorded from an opened screen keeps the screen's title (its file
// title) and the key's name; a pop-up whose window cleared the title keeps
// none.
TEST(RecordedScreenKeyTitleTest, ARecordedStepKeepsTheTitleOfTheKeysScreen) {
    CTempDir dir;
    WriteScreen(dir / "DISPATCH.SCN", {{2, 0, 0, 80, 40, "Mute key"}}, true, 0, 0, 0x0080FFFF, "STORED");
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "DISPATCH.SCN", QSize(1024, 768)));
    ASSERT_EQ(doc.Keys().size(), 1u);

    COpfnMacroArray macro;
    ASSERT_EQ(AddKeySteps(macro, doc.Keys()[0].get()), 0);
    EXPECT_EQ(macro.GetAt(0)->m_strScreenText, "DISPATCH");
    EXPECT_EQ(macro.GetAt(0)->m_strKeyName, "Mute key");

    doc.SetTitle("");
    ASSERT_EQ(AddKeySteps(macro, doc.Keys()[0].get()), 1);
    EXPECT_EQ(macro.GetAt(1)->m_strScreenText, "");
}
