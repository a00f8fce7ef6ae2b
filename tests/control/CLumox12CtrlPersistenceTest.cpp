/*
 * Checks what a control saves into a property bag and what it takes back from one. SetAll moves a
 * control off its defaults, WriteProperties fills a CPropertyBag, and ReadProperties loads that
 * bag into a second control whose values are compared with the source. Other cases alter the bag
 * first, or pass sizes repeatedly through the stored extents, which are hundredths of a millimetre
 * rather than pixels. The last test uses no bag and looks at the property page.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/CLumox12Ctrl.h"
#include "control/CLumox12PropPage.h"
#include "control/CPropertyBag.h"
#include "control/Lumox12TypeInfo.h"

namespace {

namespace Id = Lumox12TypeInfo;

// A control with every property away from its default.
void SetAll(CLumox12Ctrl& ctrl) {
    ctrl.SetSize(96, 48);
    ctrl.SetBackColor(0x102030);
    ctrl.SetEnabled(false);
    ctrl.SetFontSize(12.0f);
    ctrl.SetAction(3);
    ctrl.SetStyle(1);
    ctrl.SetNumLines(4);
    ctrl.SetButtonText2("two");
    ctrl.SetTextColor2(0x000002);
    ctrl.SetBackColor2(0x000102);
    ctrl.SetButtonText3("three");
    ctrl.SetTextColor3(0x000003);
    ctrl.SetBackColor3(0x000103);
    ctrl.SetButtonText4("four");
    ctrl.SetTextColor4(0x000004);
    ctrl.SetBackColor4(0x000104);
    ctrl.SetButtonTextOff("off");
    ctrl.SetTextColorOff(0x0000F0);
    ctrl.SetBorderColorOff(0x0001F0);
    ctrl.SetBorderWidthOff(6);
    ctrl.SetBevelWidthOff(7);
    ctrl.SetFlashModeOff(1);
    ctrl.SetButtonTextOn("on");
    ctrl.SetTextColorOn(0x0000E0);
    ctrl.SetBackColorOn(0x0001E0);
    ctrl.SetBorderColorOn(0x0002E0);
    ctrl.SetBorderWidthOn(8);
    ctrl.SetBevelWidthOn(9);
    ctrl.SetFlashModeOn(2);
    // These last four are not stored in the bag. They are still set here so that the round trip
    // can tell a value that was left out from one that was restored.
    ctrl.SetButtonText5("five");
    ctrl.SetBackColor5(0x000105);
    ctrl.SetTextColor5(0x000005);
    ctrl.SetBackColorOff(0x0003F0);
}

TEST(CLumox12CtrlPersistenceTest, BagHoldsVersionStockPropertiesThenTheMembersInOrder) {
    CLumox12Ctrl ctrl;
    SetAll(ctrl);
    CPropertyBag bag;
    ctrl.WriteProperties(bag);

    std::vector<std::string> names;
    for (const auto& entry : bag.Entries()) {
        names.push_back(entry.name);
    }
    const std::vector<std::string> expected = {
        "_Version",     "_ExtentX",      "_ExtentY",     "_StockProps",    "BackColor",      "Font",
        "Enabled",      "Action",        "Style",        "NumLines",       "ButtonText2",    "TextColor2",
        "BackColor2",   "ButtonText3",   "TextColor3",   "BackColor3",     "ButtonText4",    "TextColor4",
        "BackColor4",   "ButtonTextOff", "TextColorOff", "BorderColorOff", "BorderWidthOff", "BevelWidthOff",
        "FlashModeOff", "ButtonTextOn",  "TextColorOn",  "BackColorOn",    "BorderColorOn",  "BorderWidthOn",
        "BevelWidthOn", "FlashModeOn",
    };
    // The vectors are compared element by element, so a reordered, extra or missing entry fails as
    // well as a renamed one.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(bag.Read("_Version", CTypeKind::Long), CDispValue(int32_t{0x10000}));
    EXPECT_EQ(bag.Read("Style", CTypeKind::Short), CDispValue(int16_t{1}));
    EXPECT_EQ(bag.Read("ButtonText2", CTypeKind::String), CDispValue(std::string("two")));
    EXPECT_EQ(bag.Read("BackColorOn", CTypeKind::Colour), CDispValue(int32_t{0x0001E0}));
    // Written as a short, so not found as a long.
    EXPECT_FALSE(bag.Read("Style", CTypeKind::Long).has_value());
}

TEST(CLumox12CtrlPersistenceTest, RoundTripRestoresEveryStoredValueAndNothingElse) {
    CLumox12Ctrl source;
    SetAll(source);
    CPropertyBag bag;
    source.WriteProperties(bag);

    CLumox12Ctrl loaded;
    loaded.ReadProperties(bag);
    // Walking the type table means a newly added member property is expected to be saved unless it
    // is named in the exclusions below. Stock properties are skipped by kind and compared one by
    // one after the loop.
    for (const CMemberInfo& member : Id::Dispatch().members) {
        if (member.kind != CMemberKind::MemberProperty && member.kind != CMemberKind::GetSetProperty) {
            continue;
        }
        CDispValue want;
        CDispValue got;
        source.Get(member.id, want);
        loaded.Get(member.id, got);
        const bool stored = member.id != Id::ButtonText5 && member.id != Id::BackColor5 &&
                            member.id != Id::TextColor5 && member.id != Id::BackColorOff;
        if (stored) {
            EXPECT_EQ(got, want) << member.name;
        } else {
            // This holds only because SetAll gave the source a value other than the default that
            // the loaded control still has.
            EXPECT_NE(got, want) << member.name << " is not saved";
        }
    }
    EXPECT_EQ(loaded.GetBackColor(), 0x102030u);
    EXPECT_FALSE(loaded.GetEnabled());
    EXPECT_EQ(loaded.GetFont(), source.GetFont());
    EXPECT_EQ(loaded.size(), QSize(96, 48));
    EXPECT_FALSE(loaded.IsModified());  // what was just loaded needs no save

    CPropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again, bag);
}

TEST(CLumox12CtrlPersistenceTest, MissingOrMistypedValuesKeepTheCurrentOnes) {
    CLumox12Ctrl source;
    source.SetStyle(1);
    source.SetNumLines(3);
    CPropertyBag bag;
    source.WriteProperties(bag);
    bag.Remove("Style");
    bag.Write("NumLines", CTypeKind::String, std::string("3"));
    bag.Write("Action", CTypeKind::Short, int16_t{3});

    CLumox12Ctrl loaded;
    // 5 and 2 differ from the source's 1 and 3, so a value wrongly taken from the bag would show.
    loaded.SetStyle(5);
    loaded.SetNumLines(2);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.GetStyle(), 5);
    EXPECT_EQ(loaded.GetNumLines(), 2);
    EXPECT_EQ(loaded.GetAction(), 3);

    // An empty bag changes nothing at all.
    CLumox12Ctrl untouched;
    untouched.SetButtonTextOff("keep");
    untouched.ReadProperties(CPropertyBag());
    EXPECT_EQ(untouched.GetButtonTextOff(), "keep");
    EXPECT_EQ(untouched.GetBackColor(), 0x808080u);
}

TEST(CLumox12CtrlPersistenceTest, SizeSurvivesRepeatedSavesAndLoads) {
    // The odd sizes do not convert evenly. One pixel is 26.46 units and is stored as 26, which
    // converts back to 0.98 pixels, so loading must round too: cutting off the fraction would give
    // 0.
    for (const QSize size : {QSize(80, 40), QSize(1, 1), QSize(33, 97), QSize(640, 481)}) {
        CLumox12Ctrl ctrl;
        ctrl.SetSize(size.width(), size.height());
        // The control reloads its own bag each round, so an error of one pixel per pass would add
        // up instead of staying hidden.
        for (int round = 0; round < 3; ++round) {
            CPropertyBag bag;
            ctrl.WriteProperties(bag);
            ctrl.ReadProperties(bag);
        }
        EXPECT_EQ(ctrl.size(), size);
    }
    // 80 pixels at 96 per inch is 2116.67 hundredths of a millimetre: stored rounded.
    CLumox12Ctrl ctrl;
    ctrl.SetSize(80, 40);
    CPropertyBag bag;
    ctrl.WriteProperties(bag);
    EXPECT_EQ(bag.Read("_ExtentX", CTypeKind::Long), CDispValue(int32_t{2117}));
    // 40 pixels come to 1058.33, which rounds down, while the width above rounds up.
    EXPECT_EQ(bag.Read("_ExtentY", CTypeKind::Long), CDispValue(int32_t{1058}));
}

TEST(CLumox12CtrlPersistenceTest, ExtentTaggedLongHoldingAnotherTypeIsIgnoredAsDamage) {
    CLumox12Ctrl source;
    source.SetSize(120, 60);
    source.SetStyle(1);
    CPropertyBag bag;
    source.WriteProperties(bag);
    // The tag says Long but the value held is an int16_t, so a check of the tag alone would let it
    // through.
    bag.Write("_ExtentX", CTypeKind::Long, int16_t{2117});

    CLumox12Ctrl loaded;
    loaded.SetSize(50, 20);
    loaded.ReadProperties(bag);
    // The height stays at 20 although _ExtentY is still valid for 60: the two extents are applied
    // together or not at all.
    EXPECT_EQ(loaded.size(), QSize(50, 20));
    EXPECT_EQ(loaded.GetStyle(), 1);  // the rest still loads
}

TEST(CLumox12CtrlPersistenceTest, PropertyPageIsTheEmptyGeneralPage) {
    CLumox12PropPage page;
    EXPECT_EQ(page.objectName(), QStringLiteral("101"));
    EXPECT_EQ(page.Caption(), QStringLiteral("General"));
    // findChildren searches the whole subtree by default, so an empty list also rules out nested
    // widgets.
    EXPECT_TRUE(page.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(page.DoDataExchange(true));
}

}  // namespace
