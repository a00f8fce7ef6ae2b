/*
 * Drives the macro design page through its function sheet and checks what ends up in the key's
 * macro. The sheet tests fill m_steps, the recording the fixture hands to the page through
 * m_services, run a key of type 33 with a script that presses buttons, and read the captions back
 * once the sheet has closed. The last test skips the sheet and asks the page directly for the text
 * of a row.
 */
#include <gtest/gtest.h>
#include <QPushButton>
#include <QTreeWidget>

#include "editor/pages/function/CMacroDesignModePage.h"
#include "model/functions/CMacroDesignMode.h"
#include "model/functions/COpfnMacro.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class MacroPage : public CPagesTest {
protected:
    MacroPage() {
        // Only counts the calls; the lambda holds this, so the services must not be used after the
        // fixture is gone.
        m_services.activatePendingMacroKey = [this] { ++m_activated; };
    }
    static std::unique_ptr<COpfnMacro> Step(const std::string& name) {
        auto step = std::make_unique<COpfnMacro>();
        step->m_strFunctionName = "Select";
        step->m_strCaption = name;
        step->m_strKeyName = "key " + name;
        return step;
    }
    static void Record(COpfnMacroArray& steps, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            steps.Add(Step(name));
        }
    }
    // The key must hold a macro function, as the cast is not checked. A null step gives an empty
    // caption, so it shows up as a mismatch.
    static std::vector<std::string> Captions(const CKelvoKey& key) {
        std::vector<std::string> captions;
        for (const auto& step : dynamic_cast<const CMacroDesignMode*>(key.GetFunction())->m_macro.m_steps) {
            captions.push_back(step != nullptr ? step->m_strCaption : "");
        }
        return captions;
    }
    std::unique_ptr<CKelvoKey> MacroKey(std::initializer_list<const char*> names) {
        auto key = MakeKey(33);
        Record(dynamic_cast<CMacroDesignMode*>(key->GetFunction())->m_macro, names);
        return key;
    }
    // Selects rows (from 0) and presses a button of the page.
    static void Press(CFunctionSheet& sheet, std::initializer_list<int> rows, int button) {
        auto* list = Control<QTreeWidget>(sheet.GetActivePage(), 1097);
        list->clearSelection();
        for (const int row : rows) {
            list->topLevelItem(row)->setSelected(true);
        }
        Control<QPushButton>(sheet.GetActivePage(), button)->click();
    }

    int m_activated = 0;
};

}  // namespace

TEST_F(MacroPage, AnEmptyMacroTakesTheRecordingInOrder) {
    Record(m_steps, {"A", "B", "C"});
    auto key = MakeKey(33);
    EXPECT_EQ(Run(*key,
                  [&](CFunctionSheet& sheet) {
                      auto* list = Control<QTreeWidget>(sheet.GetActivePage(), 1097);
                      ASSERT_EQ(list->topLevelItemCount(), 3);
                      EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(),
                                QStringLiteral("SELECT\tA\tkey A"));
                      sheet.OkButton()->click();
                  }),
              1);
    EXPECT_EQ(Captions(*key), (std::vector<std::string>{"A", "B", "C"}));
    // OK leaves the recording empty, so the same steps cannot be taken twice.
    EXPECT_EQ(m_steps.GetSize(), 0U);
}

TEST_F(MacroPage, RecordedStepsGoAroundTheSelection) {
    // Rows 1 and 3 are S2 and S4. Button 1113 puts the recording before the first selected row and
    // 1110 after the last one; with no selection it goes to the very front or the very end. Button
    // 1111 deletes the rows, and OK then does not add the waiting recording, because the macro is
    // not empty.
    const struct {
        std::initializer_list<int> rows;
        int button;
        std::vector<std::string> macro;
    } cases[] = {
        {{1, 3}, 1113, {"S1", "R1", "R2", "S2", "S3", "S4", "S5"}},
        {{1, 3}, 1110, {"S1", "S2", "S3", "S4", "R1", "R2", "S5"}},
        {{}, 1110, {"S1", "S2", "S3", "S4", "S5", "R1", "R2"}},
        {{}, 1113, {"R1", "R2", "S1", "S2", "S3", "S4", "S5"}},
        {{0, 2, 4}, 1111, {"S2", "S4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Steps left over from the case before would otherwise join R1 and R2.
        m_steps.DeleteAll();
        Record(m_steps, {"R1", "R2"});
        auto key = MacroKey({"S1", "S2", "S3", "S4", "S5"});
        Run(*key, [&](CFunctionSheet& sheet) {
            Press(sheet, c.rows, c.button);
            sheet.OkButton()->click();
        });
        EXPECT_EQ(Captions(*key), c.macro);
    }
}

TEST_F(MacroPage, StartListKeepsTheStepsAndStartsAnEmptyRecording) {
    Record(m_steps, {"OLD"});
    auto key = MacroKey({"S1", "S2"});
    EXPECT_EQ(Run(*key, [&](CFunctionSheet& sheet) { Press(sheet, {}, 1108); }), 32808);
    EXPECT_EQ(Captions(*key), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(m_steps.GetSize(), 0U);
    EXPECT_EQ(m_activated, 1);
}

TEST_F(MacroPage, RowsShowTwentyFiveCharactersAndNoLineBreaks) {
    CPageTable pageTable{8173, "Macro Design Mode", {}};
    CMacroDesignModePage page(pageTable, 33, nullptr, m_services);
    COpfnMacro step;
    step.m_strFunctionName = "Alert";
    step.m_strCaption = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    step.m_strKeyName = "two\r\nlines";
    // The caption has 30 characters and is cut after the 25th, Y. The carriage return and the line
    // feed each become one space, hence two.
    EXPECT_EQ(page.FormatMacroStep(step), "ALERT\tABCDEFGHIJKLMNOPQRSTUVWXY\ttwo  lines");
}
