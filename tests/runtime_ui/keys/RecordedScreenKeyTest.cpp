#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/functions/COpfnMacroArray.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "tests/runtime_ui/keys/KeyTestUtil.h"

namespace {

class CTitledDocument : public CFakeKeySurface {
public:
    std::string GetScreenTitle() const override { return "Dispatch 2"; }
};

}  // namespace

// A key pressed while a macro is recorded leaves its off caption, its name
// (the stored key's comment), its screen's title and a copy of its function.
TEST(RecordedScreenKeyTest, RecordsWhatTheScreenKeyShows) {
    CTitledDocument document;
    std::unique_ptr<CKelvoKey> stored = MakeStoredKey(CScreenKey::KindMomentary, 80, 40, 2);
    stored->m_offLook.m_strText = "Mute All";
    stored->m_onLook.m_strText = "Muted";
    stored->m_strComment = "Key 12";
    CRtFunction key(std::make_unique<CScreenKey>(*stored, &document));
    const CData* function = key.GetKeyView()->GetFunctionData();
    ASSERT_NE(function, nullptr);

    COpfnMacroArray macro;
    ASSERT_EQ(AddKeySteps(macro, &key), 0);

    const COpfnMacro& step = *macro.GetAt(0);
    EXPECT_EQ(step.m_strCaption, "Mute All");
    EXPECT_EQ(step.m_strKeyName, "Key 12");
    EXPECT_EQ(step.m_strScreenText, "Dispatch 2");
    ASSERT_NE(step.m_pFunction, nullptr);
    EXPECT_NE(step.m_pFunction.get(), function);
    EXPECT_TRUE(step.m_pFunction->IsEqual(*function));

    // Without a document there is no screen title.
    CRtFunction loose(
        std::make_unique<CScreenKey>(*MakeStoredKey(CScreenKey::KindMomentary, 80, 40, 2), nullptr));
    ASSERT_EQ(AddKeySteps(macro, &loose), 1);
    EXPECT_EQ(macro.GetAt(1)->m_strScreenText, "");
}
