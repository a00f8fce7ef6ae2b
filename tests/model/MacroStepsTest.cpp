/*
 * Checks how macro steps are recorded from keys, and how each step gets and loses its run-time
 * handler. A fake builder, installed through a guard, hands out handler owners that count
 * themselves in the builder's live member, so a test can see when a handler goes away. The rule
 * behind most checks is ownership: a step holds its own clone of a function object, and its
 * handler must be destroyed before that clone. The last test takes a run-mode macro through
 * loading, building, storing and deletion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/RuntimeServices.h"
#include "model/functions/CAllMute.h"
#include "model/functions/CMacroDesignMode.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"
#include "model/functions/PlainMacroSelectFunctions.h"
#include "model/keys/CKelvoKey.h"
#include "model/macros/CMacroRunModeItem.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CInstalledService.h"

namespace {

using CMacroHandlerBuilderGuard =
    CInstalledService<CMacroHandlerBuilder, &TheMacroHandlerBuilder, &InstallMacroHandlerBuilder>;

// Stands for the run-time object that owns a step's key handler. It reads
// the function object it works on as it goes, so a step that deleted the
// function object first is caught by the address sanitizer.
class CFakeHandlerOwner : public CObject {
public:
    CFakeHandlerOwner(CData& function, int& live) : m_function(function), m_live(live) { ++m_live; }
    ~CFakeHandlerOwner() override {
        // Reads through the reference on purpose: if the step had deleted its function object
        // first, this would be a use after free.
        m_lastTypeSeen = m_function.FunctionTypeId();
        --m_live;
    }
    CFakeHandlerOwner(const CFakeHandlerOwner&) = delete;
    CFakeHandlerOwner& operator=(const CFakeHandlerOwner&) = delete;

    // Not owned: both references must outlive this object, m_function in the step and m_live in
    // the builder.
    CData& m_function;
    int& m_live;
    // Static, because it is read after the owner is gone. It keeps the type id seen by the last
    // destructor, with -1 until one has run.
    static inline int m_lastTypeSeen = -1;
};

// Notes the address of each function object it is asked to build for, even when it then refuses,
// so a test can tell the step's clone from the object passed in.
class CFakeBuilder : public CMacroHandlerBuilder {
public:
    std::unique_ptr<CObject> BuildStepHandler(CData& function) override {
        built.push_back(&function);
        if (refuse) {
            return nullptr;
        }
        return std::make_unique<CFakeHandlerOwner>(function, live);
    }
    std::vector<const CData*> built;
    bool refuse = false;
    int live = 0;
};

// Sets the function name and leaves the caption empty, so a recorded caption such as "Fire-Select"
// must take its second half from the function name.
std::unique_ptr<COpfnMacro> Step(const std::string& functionName, std::unique_ptr<CData> function) {
    auto step = std::make_unique<COpfnMacro>();
    step->m_strFunctionName = functionName;
    step->m_pFunction = std::move(function);
    return step;
}

}  // namespace

TEST(MacroStepsTest, RecordsADesignModeKeyAsOneStepPerStepOfItsMacro) {
    CMacroDesignMode design;
    design.m_macro.Add(Step("Select", std::make_unique<CSelect>()));
    design.m_macro.Add(Step("All Mute", std::make_unique<CAllMute>()));
    COpfnMacroArray macro;
    macro.Add(Step("R2 Mute", std::make_unique<CR2Mute>()));

    // "R2 Mute" is step 0 and the two new steps are 1 and 2; the result is the index of the last
    // one.
    EXPECT_EQ(macro.AddKeySteps({&design, "Fire", "Key 3", "Main"}), 2);

    ASSERT_EQ(macro.GetSize(), 3u);
    const char* captions[] = {"Fire-Select", "Fire-All Mute"};
    for (size_t i = 0; i < 2; ++i) {
        // i + 1 skips the step that was there before the recording.
        const COpfnMacro& step = *macro.GetAt(i + 1);
        const COpfnMacro& source = *design.m_macro.GetAt(i);
        EXPECT_EQ(step.m_strCaption, captions[i]);
        EXPECT_EQ(step.m_strFunctionName, "");
        EXPECT_EQ(step.m_strKeyName, "");
        EXPECT_EQ(step.m_strScreenText, "");
        EXPECT_EQ(step.m_strLabelText, "");
        ASSERT_NE(step.m_pFunction, nullptr);
        // Another address with equal contents means a clone, so the recorded macro does not depend
        // on the key's design macro staying alive.
        EXPECT_NE(step.m_pFunction.get(), source.m_pFunction.get());
        EXPECT_TRUE(step.m_pFunction->IsEqual(*source.m_pFunction));
    }
}

TEST(MacroStepsTest, RecordsOtherKeysAsOneStepAndRunModeKeysNotAtAll) {
    COpfnMacroArray macro;
    CMacroRunMode runMode;
    // A run-mode key adds nothing and the result is the last index as it stands: -1 for the empty
    // macro here, 0 once the mute step is in. A null function gives -1 even then.
    EXPECT_EQ(macro.AddKeySteps({&runMode, "Run", "Key 1", "Main"}), -1);
    EXPECT_EQ(macro.GetSize(), 0u);

    CAllMute mute;
    mute.m_wDuration = 12;
    EXPECT_EQ(macro.AddKeySteps({&mute, "Mute", "Key 2", "Main"}), 0);
    EXPECT_EQ(macro.AddKeySteps({&runMode, "Run", "Key 1", "Main"}), 0);
    EXPECT_EQ(macro.AddKeySteps({nullptr, "None", "Key 4", "Main"}), -1);

    ASSERT_EQ(macro.GetSize(), 1u);
    const COpfnMacro& step = *macro.GetAt(0);
    EXPECT_EQ(step.m_strCaption, "Mute");
    EXPECT_EQ(step.m_strKeyName, "Key 2");
    EXPECT_EQ(step.m_strScreenText, "Main");
    EXPECT_EQ(step.m_strFunctionName, "");
    EXPECT_EQ(step.m_strLabelText, "");
    ASSERT_NE(step.m_pFunction, nullptr);
    EXPECT_NE(step.m_pFunction.get(), &mute);
    EXPECT_TRUE(step.m_pFunction->IsEqual(mute));
}

TEST(MacroStepsTest, TakesAKeysTextsAndAClonedFunction) {
    CKelvoKey key;
    key.m_strKeyLabel = "North1-XMain";
    key.m_strFunctionName = "All Mute";
    key.m_strComment = "Mute key";
    key.m_offLook.m_strText = "MUTE";
    key.SetFunction(std::make_unique<CAllMute>());
    COpfnMacro step;
    step.m_pFunction = std::make_unique<CSelect>();

    // The caption comes from the off look's text and the key name from the comment. The label
    // "North1-XMain" is split into "North" and "Main", and the CSelect held before is replaced by
    // a clone of the key's function.
    step.SetFromKey(&key);
    EXPECT_EQ(step.m_strFunctionName, "All Mute");
    EXPECT_EQ(step.m_strCaption, "MUTE");
    EXPECT_EQ(step.m_strKeyName, "Mute key");
    EXPECT_EQ(step.m_strLabelText, "North");
    EXPECT_EQ(step.m_strScreenText, "Main");
    ASSERT_NE(DynamicDowncast<CAllMute>(step.m_pFunction.get()), nullptr);
    EXPECT_NE(step.m_pFunction.get(), key.GetFunction());

    // A null key drops the function object but leaves the texts of the earlier key in place.
    step.SetFromKey(nullptr);
    EXPECT_EQ(step.m_pFunction, nullptr);
    EXPECT_EQ(step.m_strCaption, "MUTE");
}

TEST(MacroStepsTest, BuildsAndFreesAStepsHandler) {
    // Must be declared before the guard and the steps: locals are destroyed in reverse order, and
    // a step still built at the end of the test counts down builder.live from its destructor.
    CFakeBuilder builder;
    CMacroHandlerBuilderGuard guard(&builder);

    COpfnMacro step;
    CAllMute given;
    ASSERT_TRUE(step.BuildHandler(&given));
    ASSERT_NE(step.m_pFunction, nullptr);
    EXPECT_NE(step.m_pFunction.get(), &given);
    // The handler is built on the step's own clone, not on the object passed in.
    EXPECT_EQ(builder.built, std::vector<const CData*>{step.m_pFunction.get()});
    EXPECT_NE(step.GetHandlerOwner(), nullptr);
    EXPECT_EQ(builder.live, 1);

    step.FreeHandler();
    EXPECT_EQ(builder.live, 0);
    // 2 is the type id of CAllMute, read by the owner's destructor while the function object still
    // existed.
    EXPECT_EQ(CFakeHandlerOwner::m_lastTypeSeen, 2);
    EXPECT_EQ(step.GetHandlerOwner(), nullptr);
    EXPECT_EQ(step.m_pFunction, nullptr);
    step.FreeHandler();  // holds nothing: nothing to do

    // Replacing the function object of a built step, or deleting the step,
    // takes the handler away while its function object still exists.
    COpfnMacro other;
    other.m_pFunction = std::make_unique<CSelect>();
    ASSERT_TRUE(step.BuildHandler(&given));
    step.CopyFrom(other);
    EXPECT_EQ(builder.live, 0);
    EXPECT_EQ(step.GetHandlerOwner(), nullptr);
    // Without an argument the step builds on the function object it already holds, here the one
    // taken over by CopyFrom.
    ASSERT_TRUE(step.BuildHandler());
    auto built = std::make_unique<COpfnMacro>();
    ASSERT_TRUE(built->BuildHandler(&given));
    EXPECT_EQ(builder.live, 2);
    built.reset();
    // The one left belongs to step, which is still built.
    EXPECT_EQ(builder.live, 1);
}

TEST(MacroStepsTest, AStepThatCannotBeBuiltHoldsNothing) {
    COpfnMacro step;
    CAllMute given;
    EXPECT_FALSE(step.BuildHandler());        // no function object
    // Has to run before the guard below installs a builder.
    EXPECT_FALSE(step.BuildHandler(&given));  // no builder installed (the editor)
    EXPECT_EQ(step.m_pFunction, nullptr);

    CFakeBuilder builder;
    builder.refuse = true;
    CMacroHandlerBuilderGuard guard(&builder);
    EXPECT_FALSE(step.BuildHandler(&given));
    // The clone made for the refused build is not kept either, so a failed step looks like an
    // empty one.
    EXPECT_EQ(step.m_pFunction, nullptr);
    EXPECT_EQ(step.GetHandlerOwner(), nullptr);
}

// A run-mode macro as RTMACRO.MAC holds it: its second step has no function
// object and cannot run.
TEST(MacroStepsTest, ALoadedRunModeMacroKeepsOnlyItsBuiltSteps) {
    // The block starts with the item's own data, not with an object record, so COpfnMacro has
    // class index 1 and later steps refer to it as 0x8001.
    CByteBuilder b;
    b.DWord(1).Word(3);
    b.NewClass("COpfnMacro").DWord(1).String("").String("Mute All").String("Key 7").String("Main").String("");
    b.NewClass("CAllMute").DWord(1).Float(-10.0F).Word(30).Word(1).DataBlock(0x0012, 0, 0x4000, 0, 2);
    b.Word(0x8001).DWord(1).String("").String("Empty").String("").String("").String("").Word(0);
    b.Word(0x8001).DWord(1).String("").String("Select").String("").String("").String("");
    b.NewClass("CSelect").DWord(1).DataBlock(0x0012, 0, 0x4000, 0, 47);

    CFakeBuilder builder;
    CMacroHandlerBuilderGuard guard(&builder);
    auto item = std::make_unique<CMacroRunModeItem>();
    EXPECT_EQ(LoadBlock(*item, b.Get()), 0u);
    // Three steps were stored. "Empty" is removed during the load, and "Select" moves up from
    // index 2 to 1.
    ASSERT_EQ(item->GetSize(), 2u);
    EXPECT_EQ(item->GetAt(0)->m_strCaption, "Mute All");
    EXPECT_EQ(item->GetAt(1)->m_strCaption, "Select");
    EXPECT_NE(item->GetAt(0)->GetHandlerOwner(), nullptr);
    EXPECT_NE(item->GetAt(1)->GetHandlerOwner(), nullptr);
    EXPECT_EQ(builder.live, 2);

    // Stored again, the built steps write their function objects.
    CMacroRunModeItem copy;
    {
        // With no builder the copy's steps get no handlers, so builder.live goes on counting the
        // steps of item alone and can reach 0 after its DeleteAll.
        CMacroHandlerBuilderGuard none(nullptr);
        ASSERT_EQ(LoadBlock(copy, StoreBlock(*item)), 0u);
    }
    ASSERT_EQ(copy.GetSize(), 2u);
    EXPECT_NE(DynamicDowncast<CSelect>(copy.GetAt(1)->m_pFunction.get()), nullptr);

    item->DeleteAll();
    EXPECT_EQ(builder.live, 0);
    EXPECT_EQ(item->GetSize(), 0u);
}
