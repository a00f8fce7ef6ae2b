/*
 * Drives trunking keys through the key press flow and checks what they show. The fixture fills the
 * shared database with one group and one unit, builds a key around model data, and sends it press
 * (event 1) and release (event 0). Texts and colours land in a view that keeps them, while the
 * name pickers are answered by a host that records what it was asked. Keys, database and pickers
 * meet through global objects, so the fixture puts them in place before a test body runs and takes
 * them away afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/functions/CEFJAssignableGroup.h"
#include "model/functions/CEFJGroupCell.h"
#include "model/functions/CEFJUIDDirectCall.h"
#include "model/functions/CEFJUIDInterrogate.h"
#include "model/functions/CEFJUIDSelectCall.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/efj/CEFJGroupCellHndlr.h"
#include "runtime/keys/efj/EfjKeyTexts.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Keeps the status lines shown, as "text|text colour|back colour" by line.
class CEfjTestView : public CTestKeyView {
public:
    using CTestKeyView::CTestKeyView;
    // The line number indexes both arrays directly, so it must be 0 to 4. A later call for the
    // same line replaces its text and colours.
    int SetStatusLine(int n, std::string_view text, uint32_t textColour, uint32_t backColour) override {
        m_lines[static_cast<size_t>(n)] = std::string(text);
        m_colours[static_cast<size_t>(n)] = {textColour, backColour};
        return 0;
    }
    // Empties the text but leaves the colours of the last text in place, so a colour says
    // something only together with a text.
    void ClearStatusLine(int n) override { m_lines[static_cast<size_t>(n)].clear(); }
    std::array<std::string, 5> m_lines;
    std::array<std::pair<uint32_t, uint32_t>, 5> m_colours{};
};

// The trunking name pickers: each answer is set by the test.
class CEfjTestDialogs : public COperatorDialogHost {
public:
    // The host registers its own address for as long as it lives. That is why copying is deleted:
    // the destructor of a copy would uninstall the host still in use.
    CEfjTestDialogs() { InstallOperatorDialogHost(this); }
    ~CEfjTestDialogs() override { InstallOperatorDialogHost(nullptr); }
    CEfjTestDialogs(const CEfjTestDialogs&) = delete;
    CEfjTestDialogs& operator=(const CEfjTestDialogs&) = delete;
    // Records the id before changing it, so the log shows which group the key opened the picker
    // with. On cancel the id is left as it came.
    int RunGroupSelect(uint16_t& groupId) override {
        m_asked.push_back("group " + std::to_string(groupId));
        if (m_answer == IDOK) {
            groupId = m_chosen;
        }
        return m_answer;
    }
    // On OK only the unit id is replaced. Site and home are recorded but handed back unchanged.
    int RunUnitSelect(uint16_t& unitId, uint16_t& site, uint16_t& home) override {
        m_asked.push_back("unit " + std::to_string(unitId) + " site " + std::to_string(site) + " home " +
                          std::to_string(home));
        if (m_answer == IDOK) {
            unitId = m_chosen;
        }
        return m_answer;
    }
    int m_answer = IDOK;
    uint16_t m_chosen = 0;
    std::vector<std::string> m_asked;
};

class EfjKeysTest : public CKeyHandlerTest {
protected:
    // Group 12 and unit 307 are the only defined entries, so tests use ids such as 5, 44 or 9 for
    // the undefined case. The database outlives a test, hence it is emptied both here and in the
    // destructor.
    EfjKeysTest() {
        theEfjDatabase.DeleteAll();
        auto group = std::make_unique<CEFJ_GIDEntry>();
        group->m_strName = "Fire Ops";
        theEfjDatabase.m_groups[12] = std::move(group);
        auto unit = std::make_unique<CEFJ_UIDEntry>();
        unit->m_strName = "Engine 7";
        unit->m_wSite = 3;
        unit->m_wHome = 4;
        theEfjDatabase.m_units[307] = std::move(unit);
    }
    ~EfjKeysTest() override { theEfjDatabase.DeleteAll(); }

    // Ownership passes from the data to the view and on to the key, so a test must set its data
    // fields before this call. The handler is created last, once the key has its view.
    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto view = std::make_unique<CEfjTestView>(std::move(data), 2);
        auto key = std::make_unique<CRtFunction>(std::move(view));
        key->CreateHandler(0);
        return key;
    }
    static std::unique_ptr<CRtFunction> Cell(uint16_t group, int assignable, uint16_t slot) {
        auto data = std::make_unique<CEFJGroupCell>();
        data->m_wGroupId = group;
        data->m_bAssignable = assignable;
        data->m_wAssignableGroup = slot;
        return Key(std::move(data));
    }
    // Casting to a reference throws when the view is of another type, so a wrongly built key fails
    // at once. The result is valid while the key lives.
    static CEfjTestView& View(const CRtFunction& key) {
        return dynamic_cast<CEfjTestView&>(*key.GetKeyView());
    }
    static void Touch(CRtFunction& key) {
        RunKeyPressFlow({.key = &key, .event = 1});
        RunKeyPressFlow({.key = &key, .event = 0});
    }

    // The guard takes the address of the registry, so the registry is declared first and is
    // destroyed after it.
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CEfjTestDialogs m_dialogs;
};

TEST_F(EfjKeysTest, GroupCellWalksThroughItsEightStatesAndEndsOnCaller) {
    auto cell = Cell(12, 0, 0);
    EXPECT_EQ(std::string(View(*cell).GetCaption()), "Fire Ops");
    // The one line expected to hold text after a touch, and its colours.
    struct Step {
        int line;
        const char* text;
        uint32_t textColour;
        uint32_t backColour;
    };
    const Step steps[] = {
        {2, "Select", RGB(0, 0, 0), RGB(0, 255, 0)},     {2, "Mute", RGB(0, 0, 0), RGB(255, 255, 0)},
        {3, "Ptch 1", RGB(0, 0, 0), RGB(0, 255, 255)},   {3, "Emer", RGB(255, 255, 255), RGB(255, 0, 0)},
        {4, "Xmit", RGB(255, 255, 255), RGB(255, 0, 0)}, {4, "Busy", RGB(255, 255, 255), RGB(255, 0, 0)},
        {4, "Fail", RGB(0, 255, 64), RGB(255, 0, 0)},    {1, "Caller", RGB(255, 255, 0), RGB(0, 0, 0)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        Touch(*cell);
        const CEfjTestView& view = View(*cell);
        // Checking the other lines too catches text left over from the previous state.
        for (int line = 1; line <= 4; ++line) {
            EXPECT_EQ(view.m_lines[static_cast<size_t>(line)], line == step.line ? step.text : "")
                << "line " << line;
        }
        EXPECT_EQ(view.m_colours[static_cast<size_t>(step.line)],
                  std::make_pair(step.textColour, step.backColour));
    }
}

TEST_F(EfjKeysTest, AssignableGroupChoiceReachesOnlyTheCellsOfItsSlot) {
    // Both other cells differ from this one in a single field: one follows slot 3, the other has
    // slot 2 but is not assignable. A choice made for slot 2 may therefore change this cell alone.
    auto following = Cell(1, 1, 2);
    auto otherSlot = Cell(1, 1, 3);
    auto fixed = Cell(1, 0, 2);
    auto data = std::make_unique<CEFJAssignableGroup>();
    data->m_wAssignableGroup = 2;
    data->m_wGroupId = 5;
    auto slot = Key(std::move(data));
    EXPECT_EQ(View(*slot).m_lines[1], "5") << "an undefined group shows its number";

    m_dialogs.m_answer = IDCANCEL;
    Touch(*slot);
    EXPECT_EQ(View(*slot).m_lines[1], "5");
    EXPECT_EQ(std::string(View(*following).GetCaption()), "1");

    m_dialogs.m_answer = IDOK;
    m_dialogs.m_chosen = 12;
    Touch(*slot);
    // The second picker still opens with 5, which shows that the cancelled one left the group of
    // the slot as it was.
    EXPECT_EQ(m_dialogs.m_asked, (std::vector<std::string>{"group 5", "group 5"}));
    EXPECT_EQ(View(*slot).m_lines[1], "Fire Ops");
    EXPECT_EQ(View(*slot).m_colours[1], std::make_pair(RGB(255, 255, 255), RGB(0, 128, 128)));
    EXPECT_EQ(std::string(View(*following).GetCaption()), "Fire Ops");
    EXPECT_EQ(std::string(View(*otherSlot).GetCaption()), "1");
    EXPECT_EQ(std::string(View(*fixed).GetCaption()), "1") << "a cell that is not assignable keeps its group";
}

TEST_F(EfjKeysTest, UnitKeysCallAndInterrogateTheUnitChosen) {
    auto selectData = std::make_unique<CEFJUIDSelectCall>();
    selectData->m_wUID = 307;
    auto select = Key(std::move(selectData));
    EXPECT_EQ(View(*select).m_lines[1], "Engine 7");
    EXPECT_EQ(View(*select).m_colours[1], std::make_pair(RGB(255, 255, 255), RGB(0, 128, 0)));

    // Unit 44 is not in the database, so the key shows its number. Press and release are sent
    // separately here because "Calling" stands only between them.
    m_dialogs.m_chosen = 44;
    RunKeyPressFlow({.key = select.get(), .event = 1});
    // Site 3 and home 4 come from the database entry of unit 307; the key data holds just the unit
    // id.
    EXPECT_EQ(m_dialogs.m_asked.back(), "unit 307 site 3 home 4");
    EXPECT_EQ(View(*select).m_lines[1], "44");
    EXPECT_EQ(View(*select).m_lines[2], "Calling");
    EXPECT_EQ(View(*select).m_nState, 1);
    RunKeyPressFlow({.key = select.get(), .event = 0});
    EXPECT_EQ(View(*select).m_lines[2], "");
    EXPECT_EQ(View(*select).m_nState, 0);

    m_dialogs.m_answer = IDCANCEL;
    RunKeyPressFlow({.key = select.get(), .event = 1});
    EXPECT_EQ(m_dialogs.m_asked.back(), "unit 44 site 1 home 1") << "an undefined unit is at site 1, home 1";
    EXPECT_EQ(View(*select).m_lines[2], "");
    EXPECT_EQ(View(*select).m_nState, 0);

    auto askData = std::make_unique<CEFJUIDInterrogate>();
    askData->m_wUID = 307;
    auto ask = Key(std::move(askData));
    const size_t asked = m_dialogs.m_asked.size();
    RunKeyPressFlow({.key = ask.get(), .event = 1});
    EXPECT_EQ(m_dialogs.m_asked.size(), asked) << "without the choose flag no dialog";
    EXPECT_EQ(View(*ask).m_lines[2], "No Ans.");
    EXPECT_EQ(View(*ask).m_colours[2], std::make_pair(RGB(255, 255, 255), RGB(255, 0, 0)));

    // The picker is still set to cancel, yet the call starts: a direct call does not depend on its
    // answer.
    auto directData = std::make_unique<CEFJUIDDirectCall>();
    directData->m_wUID = 9;
    auto direct = Key(std::move(directData));
    RunKeyPressFlow({.key = direct.get(), .event = 1});
    EXPECT_EQ(View(*direct).m_lines[2], "Calling");
    RunKeyPressFlow({.key = direct.get(), .event = 0});
    EXPECT_EQ(View(*direct).m_lines[2], "");
}

}  // namespace
