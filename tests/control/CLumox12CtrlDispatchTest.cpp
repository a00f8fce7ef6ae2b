/*
 * Checks the control as a container sees it: properties and methods reached by id through Get, Put
 * and Invoke, and the type information that describes them. The tests write through one route and
 * read back through another, so ids, typed accessors and the member table have to agree. Expected
 * values come from Defaults() and from OtherValue(), which makes a distinct value from a member's
 * id. Refused calls are checked twice, for their result code and for leaving the old value in
 * place. Most tests make controls of their own, so no property carries over between them.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/CLumox12Ctrl.h"
#include "control/CModuleLock.h"
#include "control/CPropertyBag.h"
#include "control/Lumox12TypeInfo.h"
#include "platform/CMessageBox.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

namespace Id = Lumox12TypeInfo;

// The value's type counts as well as its number: CDispValue holds one of several alternatives, and
// an int16_t 2 does not equal an int32_t 2. Each row therefore spells out the type that Get has to
// return.
struct DefaultCase {
    DISPID id;
    CDispValue value;
};

// Every property's value in a new control and after a reset.
const std::vector<DefaultCase>& Defaults() {
    // The rows follow the ids upwards from 1, with the stock properties last. FontSize, id 15, is
    // absent because OtherValue has no value for a float; the tests read it separately.
    static const std::vector<DefaultCase> cases = {
        {Id::BackColor2, int32_t{0x808080}},
        {Id::BackColor3, int32_t{0x808080}},
        {Id::BackColor4, int32_t{0x808080}},
        {Id::BackColorOn, int32_t{0x808080}},
        {Id::BackColorOff, int32_t{0x808080}},
        {Id::BorderColorOn, int32_t{0x808080}},
        {Id::TextColor2, int32_t{0}},
        {Id::TextColor3, int32_t{0}},
        {Id::TextColor4, int32_t{0}},
        {Id::TextColorOff, int32_t{0}},
        {Id::TextColorOn, int32_t{0xFFFFFF}},
        {Id::BorderColorOff, int32_t{0x808080}},
        {Id::BackColor5, int32_t{0x808080}},
        {Id::TextColor5, int32_t{0}},
        {Id::Action, int16_t{2}},
        {Id::Style, int16_t{0}},
        {Id::NumLines, int16_t{1}},
        {Id::ButtonText2, std::string()},
        {Id::ButtonText3, std::string()},
        {Id::ButtonText4, std::string()},
        {Id::ButtonTextOff, std::string()},
        {Id::BorderWidthOff, int16_t{4}},
        {Id::BevelWidthOff, int16_t{4}},
        {Id::FlashModeOff, int16_t{0}},
        {Id::ButtonTextOn, std::string()},
        {Id::BorderWidthOn, int16_t{4}},
        {Id::BevelWidthOn, int16_t{4}},
        {Id::FlashModeOn, int16_t{0}},
        {Id::ButtonText5, std::string()},
        {DISPID_BACKCOLOR, int32_t{0x808080}},
        {DISPID_ENABLED, true},
    };
    return cases;
}

// A value of a member's type unlike its default.
CDispValue OtherValue(const CMemberInfo& member) {
    // Building the value from the id makes two members of one type differ, so a property wired to
    // its neighbour's field shows up. Id 28 gives the short 128, and id 5 the colour 0x050A0F. The
    // strings carry the byte 0xE9, beyond ASCII, so a change of encoding on the way would be
    // noticed. A type without a case gets an empty value.
    switch (member.type) {
        case CTypeKind::Colour:
            return int32_t{0x010203 * member.id};
        case CTypeKind::Short:
            return static_cast<int16_t>(100 + member.id);
        case CTypeKind::String:
            return std::string("Text \xE9 ") + std::to_string(member.id);
        case CTypeKind::Bool:
            return false;
        default:
            return {};
    }
}

// Reads each default and at once overwrites it, so that the reset has something to undo in every
// row. The second loop then expects the table again, except for the two stock properties.
TEST(CLumox12CtrlDispatchTest, DefaultsHoldInANewControlAndAfterAReset) {
    CLumox12Ctrl ctrl;
    for (const DefaultCase& c : Defaults()) {
        CDispValue value;
        ASSERT_EQ(ctrl.Get(c.id, value), S_OK) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
        const CMemberInfo* member = Id::Dispatch().Find(c.id);
        // The next line dereferences the pointer, so a missing member has to end the test here.
        ASSERT_NE(member, nullptr);
        ASSERT_EQ(ctrl.Put(c.id, OtherValue(*member)), S_OK) << c.id;
    }
    EXPECT_FALSE(ctrl.IsPressed());
    // By now each property in the table holds its OtherValue, and the stock back colour and
    // Enabled are changed too.
    ctrl.ResetProperties();
    for (const DefaultCase& c : Defaults()) {
        if (c.id == DISPID_BACKCOLOR || c.id == DISPID_ENABLED) {
            continue;  // stock properties keep their values
        }
        CDispValue value;
        ctrl.Get(c.id, value);
        EXPECT_EQ(value, c.value) << c.id;
    }
    CDispValue size;
    // No write in this test goes to FontSize, which reads as 8 points after the reset.
    ASSERT_EQ(ctrl.Get(Id::FontSize, size), S_OK);
    EXPECT_EQ(size, CDispValue(8.0f));
}

// Walks the member table itself rather than a list of ids, so a property added there is tested
// without a change here. Values stay in the control after each pass, which the typed checks after
// the loop rely on.
TEST(CLumox12CtrlDispatchTest, EveryPropertyReadsBackWhatWasWrittenByIdAndTypedAccess) {
    CLumox12Ctrl ctrl;
    for (const CMemberInfo& member : Id::Dispatch().members) {
        // Leaves out methods and members of other kinds, which do not take a plain write and read.
        if (member.kind != CMemberKind::MemberProperty && member.kind != CMemberKind::GetSetProperty) {
            continue;
        }
        // OtherValue gives an empty value for a float, and FontSize has a test of its own.
        if (member.type == CTypeKind::Float) {
            continue;
        }
        const CDispValue written = OtherValue(member);
        ASSERT_EQ(ctrl.Put(member.id, written), S_OK) << member.name;
        CDispValue read;
        ASSERT_EQ(ctrl.Get(member.id, read), S_OK) << member.name;
        EXPECT_EQ(read, written) << member.name;
        // Invoke reads with no argument and writes with one.
        CDispValue invoked;
        ASSERT_EQ(ctrl.Invoke(member.id, {}, &invoked), S_OK) << member.name;
        EXPECT_EQ(invoked, written) << member.name;
    }
    // The typed accessors see the same fields.
    EXPECT_EQ(ctrl.GetBackColor5(), 0x010203u * 13);
    // The factors are the members' ids: 5 is BackColorOff, 11 is TextColorOn, and 128 is 100 + 28
    // for BevelWidthOn.
    EXPECT_EQ(ctrl.GetBackColorOff(), 0x010203u * 5);
    EXPECT_EQ(ctrl.GetTextColorOn(), 0x010203u * 11);
    EXPECT_EQ(ctrl.GetBevelWidthOn(), 128);
    EXPECT_EQ(ctrl.GetButtonText5(), "Text \xE9 30");
    ctrl.SetButtonText5("five");
    EXPECT_EQ(ctrl.GetButtonText5(), "five");
    ctrl.SetFlashModeOn(1);
    EXPECT_EQ(ctrl.GetFlashModeOn(), 1);

    // With one argument Invoke writes, and a write needs no place for a result, so nullptr is
    // passed.
    const std::array<CDispValue, 1> one{int16_t{3}};
    ASSERT_EQ(ctrl.Invoke(Id::Action, one, nullptr), S_OK);
    EXPECT_EQ(ctrl.GetAction(), 3);
}

// Runs all rows against one control, in order. An accepted row sets a value, and the refused rows
// for the same member after it must leave that value alone, which the checks after the loop
// confirm.
TEST(CLumox12CtrlDispatchTest, ValuesAreConvertedToTheMembersTypeOrRefused) {
    CLumox12Ctrl ctrl;
    struct Case {
        DISPID id;
        CDispValue value;
        HRESULT result;
    };
    // The limits are those of the member's type: 70000 does not fit a short, 0xFFFFFFFF is the
    // largest 32-bit colour and 0x100000000 is one past it. Text is not parsed as a number, nor is
    // a number turned into text. The int16_t -1 for Enabled is the automation form of true.
    // Writing to the method SetSize gives the same code as writing to an unknown id; 32 is one
    // past the last of the numbered members.
    const Case cases[] = {
        {Id::Action, int32_t{3}, S_OK},
        {Id::Action, int32_t{70000}, DISP_E_OVERFLOW},
        {Id::Action, std::string("3"), DISP_E_TYPEMISMATCH},
        {Id::Action, CDispValue{}, DISP_E_TYPEMISMATCH},
        {Id::Style, 1.4f, S_OK},
        {Id::BackColor2, int64_t{0xFFFFFFFF}, S_OK},
        {Id::BackColor2, int64_t{0x100000000}, DISP_E_OVERFLOW},
        {Id::ButtonTextOff, int32_t{5}, DISP_E_TYPEMISMATCH},
        {Id::FontSize, int16_t{12}, S_OK},
        {Id::FontSize, -2.0f, E_INVALIDARG},
        {Id::FontSize, std::numeric_limits<float>::quiet_NaN(), E_INVALIDARG},
        {DISPID_ENABLED, int16_t{-1}, S_OK},
        {DISPID_FONT, int32_t{1}, DISP_E_TYPEMISMATCH},
        {DISPID_HWND, int64_t{1}, CTL_E_SETNOTSUPPORTED},
        {Id::SetSize, int32_t{1}, DISP_E_MEMBERNOTFOUND},
        {32, int32_t{1}, DISP_E_MEMBERNOTFOUND},
        {0, int32_t{1}, DISP_E_MEMBERNOTFOUND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctrl.Put(c.id, c.value), c.result) << c.id;
    }
    EXPECT_EQ(ctrl.GetAction(), 3);  // refused values changed nothing
    // The float 1.4 was accepted and stored as the whole number 1.
    EXPECT_EQ(ctrl.GetStyle(), 1);
    EXPECT_EQ(ctrl.GetBackColor2(), 0xFFFFFFFFu);
    EXPECT_EQ(ctrl.GetButtonTextOff(), "");
    float points = 0;
    ASSERT_EQ(ctrl.GetFontSize(points), S_OK);
    // The short 12 was accepted as 12 points; the negative size and the NaN after it were not.
    EXPECT_EQ(points, 12.0f);

    // Starts from a known value to show that a failed Get leaves the caller's variable as it was.
    CDispValue value = int16_t{7};
    EXPECT_EQ(ctrl.Get(77, value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(value, CDispValue(int16_t{7}));
    EXPECT_EQ(ctrl.Invoke(77, {}, &value), DISP_E_MEMBERNOTFOUND);
}

// FontSize has no storage separate from the stock font here: a write to either one shows in the
// other. The font's size counts ten-thousandths of a point, so 9 points are 90000 and 140000 reads
// back as 14.
TEST(CLumox12CtrlDispatchTest, FontSizeIsReadOnlyInUserModeAndFollowsTheStockFont) {
    CLumox12Ctrl ctrl;
    ctrl.SetFontSize(10.5f);
    ctrl.SetAmbientUserMode(false);
    CDispValue value = int16_t{1};
    EXPECT_EQ(ctrl.Get(Id::FontSize, value), CTL_E_GETNOTSUPPORTED);
    EXPECT_EQ(value, CDispValue(int16_t{1}));
    // The size differs from the 10.5 set earlier, so the read after the switch back to user mode
    // proves that this write took effect.
    EXPECT_EQ(ctrl.Put(Id::FontSize, 9.0f), S_OK);  // writing still works
    ctrl.SetAmbientUserMode(true);
    ASSERT_EQ(ctrl.Get(Id::FontSize, value), S_OK);
    EXPECT_EQ(value, CDispValue(9.0f));
    EXPECT_EQ(ctrl.GetFont().size, 90000);

    CStockFont font;
    font.face = "Arial";
    font.size = 140000;
    ASSERT_EQ(ctrl.Put(DISPID_FONT, font), S_OK);
    ASSERT_EQ(ctrl.Get(Id::FontSize, value), S_OK);
    EXPECT_EQ(value, CDispValue(14.0f));
    ASSERT_EQ(ctrl.Get(DISPID_FONT, value), S_OK);
    EXPECT_EQ(value, CDispValue(font));
}

TEST(CLumox12CtrlDispatchTest, SetSizeAndStockMembers) {
    CLumox12Ctrl ctrl;
    // The two arguments have different integer types on purpose; both are converted to the
    // method's parameter type.
    const std::array<CDispValue, 2> size{int32_t{120}, int16_t{60}};
    ASSERT_EQ(ctrl.Invoke(Id::SetSize, size, nullptr), S_OK);
    EXPECT_EQ(ctrl.size(), QSize(120, 60));
    // The span passes only the first of the two arguments, and a wrong count has its own code,
    // apart from a wrong type.
    EXPECT_EQ(ctrl.Invoke(Id::SetSize, std::span(size).first(1), nullptr), DISP_E_BADPARAMCOUNT);
    const std::array<CDispValue, 2> bad{int32_t{120}, std::string("x")};
    EXPECT_EQ(ctrl.Invoke(Id::SetSize, bad, nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(ctrl.size(), QSize(120, 60));

    // The order matters: nothing here clears the modified mark, so the calls that must not set it
    // come before the write to Enabled.
    EXPECT_FALSE(ctrl.IsModified());
    ASSERT_EQ(ctrl.Put(Id::Action, int16_t{3}), S_OK);
    EXPECT_FALSE(ctrl.IsModified());
    ASSERT_EQ(ctrl.Put(DISPID_ENABLED, false), S_OK);
    EXPECT_TRUE(ctrl.IsModified());  // Enabled marks the control modified
    EXPECT_FALSE(ctrl.isEnabled());

    // Enabled is the control's own setting, however it was made, and not
    // its parent's.
    {
        QWidget parent;
        // Declared after its parent and so destroyed first; a QWidget deletes the children it
        // still has, which must not happen to one on the stack.
        CLumox12Ctrl child(&parent);
        // Qt now reports the child as disabled as well, so isEnabled() alone could not give the
        // true expected below.
        parent.setEnabled(false);
        CDispValue enabled;
        ASSERT_EQ(child.Get(DISPID_ENABLED, enabled), S_OK);
        EXPECT_EQ(enabled, CDispValue(true));
        // With the parent enabled again, a false can only come from the child's own setting, made
        // here through Qt and not through Put.
        parent.setEnabled(true);
        child.setEnabled(false);
        ASSERT_EQ(child.Get(DISPID_ENABLED, enabled), S_OK);
        EXPECT_EQ(enabled, CDispValue(false));
    }

    ASSERT_EQ(ctrl.Put(DISPID_BACKCOLOR, int32_t{0x123456}), S_OK);
    EXPECT_EQ(ctrl.GetBackColor(), 0x123456u);
    CDispValue handle;
    ASSERT_EQ(ctrl.Get(DISPID_HWND, handle), S_OK);
    // Only the type is checked, since no particular handle value can be expected.
    EXPECT_TRUE(std::holds_alternative<int64_t>(handle));
    EXPECT_FALSE(ctrl.testAttribute(Qt::WA_NativeWindow));  // asking made no window
}

TEST(CLumox12CtrlDispatchTest, AboutBoxRunsDialog100ThroughTheModalHost) {
    auto host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope scope(host);
    // The answer has to be in place before Invoke, which runs the box and returns only after it is
    // answered.
    host->SetNextAnswer(IDOK);
    CLumox12Ctrl ctrl;
    ASSERT_EQ(ctrl.Invoke(DISPID_ABOUTBOX, {}, nullptr), S_OK);
    const auto asked = host->Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].dialogId, 100);
    const std::array<CDispValue, 1> extra{int32_t{1}};
    EXPECT_EQ(ctrl.Invoke(DISPID_ABOUTBOX, extra, nullptr), DISP_E_BADPARAMCOUNT);
}

TEST(CLumox12CtrlDispatchTest, EveryLiveControlHoldsTheModule) {
    // Counts from here rather than from zero, as other holders of the module may exist already.
    const int before = CModuleLock::Count();
    {
        CLumox12Ctrl a;
        auto b = std::make_unique<CLumox12Ctrl>();
        EXPECT_EQ(CModuleLock::Count(), before + 2);
        // The control on the heap can be released while the other still lives, which shows that
        // each gives back exactly one count.
        b.reset();
        EXPECT_EQ(CModuleLock::Count(), before + 1);
    }
    EXPECT_EQ(CModuleLock::Count(), before);
}

TEST(CLumox12CtrlDispatchTest, TypeInformationNamesEveryMember) {
    const CInterfaceInfo& dispatch = Id::Dispatch();
    EXPECT_STREQ(dispatch.name, "_DLumox12");
    EXPECT_STREQ(dispatch.iid, "{56073AC8-5F6C-11D1-A4A6-0020AF1CB148}");
    EXPECT_STREQ(dispatch.helpText, "Dispatch interface for Lumox12 Control");
    // Position decides the id: the entry at index 0 belongs to id 1 and "SetSize" at index 30 to
    // id 31. A name out of place fails the loop below.
    const char* names[] = {
        "BackColor2",   "BackColor3",   "BackColor4",    "BackColorOn",   "BackColorOff",   "BorderColorOn",
        "TextColor2",   "TextColor3",   "TextColor4",    "TextColorOff",  "TextColorOn",    "BorderColorOff",
        "BackColor5",   "TextColor5",   "FontSize",      "Action",        "Style",          "NumLines",
        "ButtonText2",  "ButtonText3",  "ButtonText4",   "ButtonTextOff", "BorderWidthOff", "BevelWidthOff",
        "FlashModeOff", "ButtonTextOn", "BorderWidthOn", "BevelWidthOn",  "FlashModeOn",    "ButtonText5",
        "SetSize"};
    for (DISPID id = 1; id <= 31; ++id) {
        const CMemberInfo* member = dispatch.Find(id);
        ASSERT_NE(member, nullptr) << id;
        EXPECT_STREQ(member->name, names[id - 1]);
        // Compares pointers, so lookup by name has to reach the very entry that lookup by id
        // returned.
        EXPECT_EQ(dispatch.FindByName(names[id - 1]), member);
    }
    EXPECT_EQ(dispatch.Find(15)->type, CTypeKind::Float);
    EXPECT_EQ(dispatch.Find(31)->kind, CMemberKind::Method);
    // The count has to hold before params[1] is read.
    ASSERT_EQ(dispatch.Find(31)->params.size(), 2u);
    EXPECT_STREQ(dispatch.Find(31)->params[1].name, "cy");
    EXPECT_EQ(dispatch.FindByName("hwnd")->id, DISPID_HWND);
    EXPECT_EQ(dispatch.FindByName("Font")->id, DISPID_FONT);
    EXPECT_EQ(dispatch.FindByName("BackColor")->id, DISPID_BACKCOLOR);
    EXPECT_EQ(dispatch.FindByName("Enabled")->id, DISPID_ENABLED);
    EXPECT_EQ(dispatch.FindByName("AboutBox")->id, DISPID_ABOUTBOX);
    // The 31 numbered members and the five stock ones looked up by name above.
    EXPECT_EQ(dispatch.members.size(), 36u);

    const CInterfaceInfo& events = Id::Events();
    EXPECT_STREQ(events.name, "_DLumox12Events");
    EXPECT_STREQ(events.iid, "{56073AC9-5F6C-11D1-A4A6-0020AF1CB148}");
    ASSERT_EQ(events.members.size(), 1u);
    EXPECT_STREQ(events.members[0].name, "Click");
    EXPECT_EQ(events.members[0].id, DISPID_CLICK);
}

}  // namespace
