#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/macro/CMacroList.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"

namespace {

constexpr uint16_t kListStepType = 200;

std::unique_ptr<COpfnMacro> ListStep(const std::string& caption, bool withFunction = true) {
    auto step = std::make_unique<COpfnMacro>();
    step->m_strFunctionName = "Plain";
    step->m_strCaption = caption;
    step->m_strKeyName = caption + " key";
    step->m_strScreenText = "Radio";
    if (withFunction) {
        step->m_pFunction = std::make_unique<CData>(kListStepType, nullptr, 0xFFFF);
    }
    return step;
}

std::vector<std::string> Captions(const COpfnMacroArray& macro) {
    std::vector<std::string> captions;
    for (const auto& step : macro.m_steps) {
        captions.push_back(step != nullptr ? step->m_strCaption : "-");
    }
    return captions;
}

class CMacroListTest : public CKeyHandlerTest {
protected:
    // The key's macro A..F; the recorder holds R1, a step without a
    // function (it cannot run) and R2.
    CMacroListTest() {
        for (const char* caption : {"A", "B", "C", "D", "E", "F"}) {
            m_steps.Add(ListStep(caption));
        }
        m_recorder.Add(ListStep("R1"));
        m_recorder.Add(ListStep("none", false));
        m_recorder.Add(ListStep("R2"));
    }

    COpfnMacroArray m_steps;
    COpfnMacroArray m_recorder;
    CMacroList m_list{m_steps, m_recorder};
};

TEST(CMacroListLineTest, FirstTextCutTabCaptionAndLineBreaksAsBlanks) {
    COpfnMacro step;
    step.m_strFunctionName = "Channel Select With A Long Name";
    step.m_strCaption = "FIRE\r\nDISPATCH\n";
    EXPECT_EQ(CMacroList::LineText(&step), "Channel Select With A Lon\tFIRE  DISPATCH ");
    step.m_strFunctionName = "Main\r";
    step.m_strCaption.clear();
    EXPECT_EQ(CMacroList::LineText(&step), "Main \t");
    EXPECT_EQ(CMacroList::LineText(nullptr), "\t");
}

// Lines 3 and 5 chosen (rows 2 and 4): above goes before line 3, below
// after line 5; with nothing chosen, at the top or the end. The recorded
// steps come in their order; the one that cannot run is left out.
TEST_F(CMacroListTest, InsertsTheRecordedStepsAboveOrBelowTheChosenLines) {
    struct Case {
        bool above;
        std::vector<int> chosen;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {4, 2}, {"A", "B", "R1", "R2", "C", "D", "E", "F"}},
        {false, {2, 4}, {"A", "B", "C", "D", "E", "R1", "R2", "F"}},
        {true, {}, {"R1", "R2", "A", "B", "C", "D", "E", "F"}},
        {false, {}, {"A", "B", "C", "D", "E", "F", "R1", "R2"}},
        {false, {5, 17, -1}, {"A", "B", "C", "D", "E", "F", "R1", "R2"}},
    };
    for (const Case& c : cases) {
        COpfnMacroArray steps;
        steps.CopyFrom(m_steps);
        CMacroList list(steps, m_recorder);
        EXPECT_TRUE(c.above ? list.InsertAbove(c.chosen) : list.InsertBelow(c.chosen));
        EXPECT_EQ(Captions(steps), c.expected) << c.above << " " << c.chosen.size();
        EXPECT_EQ(m_recorder.GetSize(), 3U);  // inserting leaves the recorder as it is
    }
}

// Each inserted step runs on a handler of its own, built from a copy of the
// recorded function, and carries the recorded caption, key name and screen.
TEST_F(CMacroListTest, InsertedStepsHoldHandlersOfTheirOwn) {
    ASSERT_TRUE(m_list.InsertBelow({}));
    const COpfnMacro& copy = *m_steps.GetAt(6);
    const COpfnMacro& recorded = *m_recorder.GetAt(0);
    ASSERT_NE(GetStepHandler(copy), nullptr);
    EXPECT_NE(copy.m_pFunction.get(), recorded.m_pFunction.get());
    EXPECT_EQ(copy.m_pFunction->FunctionTypeId(), kListStepType);
    EXPECT_EQ(copy.m_strKeyName, "R1 key");
    EXPECT_EQ(copy.m_strScreenText, "Radio");
    EXPECT_EQ(CMacroList::LineText(&copy), "\tR1");
}

TEST_F(CMacroListTest, AnEmptyRecorderChangesNothing) {
    m_recorder.DeleteAll();
    EXPECT_FALSE(m_list.InsertAbove({1}));
    EXPECT_FALSE(m_list.InsertBelow({}));
    EXPECT_EQ(Captions(m_steps), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

TEST_F(CMacroListTest, DeletesTheChosenSteps) {
    m_list.Delete({5, 0, 2, 9, 2});
    EXPECT_EQ(Captions(m_steps), (std::vector<std::string>{"B", "D", "E"}));
    EXPECT_EQ(m_list.Lines(), (std::vector<std::string>{"Plain\tB", "Plain\tD", "Plain\tE"}));
}

// Opening an empty macro offers the recorded steps; a macro that holds
// steps is left as it is.
TEST_F(CMacroListTest, OpeningAnEmptyMacroTakesTheRecordedSteps) {
    m_list.Open();
    EXPECT_EQ(m_steps.GetSize(), 6U);
    COpfnMacroArray empty;
    CMacroList list(empty, m_recorder);
    list.Open();
    EXPECT_EQ(Captions(empty), (std::vector<std::string>{"R1", "R2"}));
}

TEST_F(CMacroListTest, BothWaysOutEmptyTheRecorderAndOnlyStartListAnswersThree) {
    EXPECT_EQ(m_list.Close(false), CMacroList::kOk);
    EXPECT_EQ(m_recorder.GetSize(), 0U);
    m_recorder.Add(ListStep("R3"));
    EXPECT_EQ(m_list.Close(true), CMacroList::kStartList);
    EXPECT_EQ(m_recorder.GetSize(), 0U);
    EXPECT_EQ(CMacroList::kOk, 1);
    EXPECT_EQ(CMacroList::kStartList, 3);
}

}  // namespace
