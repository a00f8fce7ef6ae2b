/*
 * Checks the small helpers that the table pages are built on: numbers to and from text, drop-down
 * list rules, the code page limit of edits, and bindings from a control to a class field. The
 * tests share no state and open no sheet, so a failure points at the helper itself. The list test
 * creates real QComboBox widgets and so needs a running QApplication.
 */
#include <cfloat>
#include <optional>

#include <gtest/gtest.h>
#include <QComboBox>

#include "editor/pages/engine/CFieldBinding.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/NumberText.h"
#include "model/functions/CAlert.h"
#include "model/functions/CPosIcSelect.h"

TEST(NumberText, IntegersAreReadStrictly) {
    // An empty optional means refused. Spaces around the number are allowed, anything else left
    // over is not, so "12abc" does not read as 12. A value too large for 64 bits is not refused
    // but held at INT64_MAX, leaving it to a range check.
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        {"64", 64},
        {" 7 ", 7},
        {"-35", -35},
        {"+3", 3},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999", INT64_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStrictInteger(c.text), c.value) << c.text;
    }
}

TEST(NumberText, NumbersAreReadInTheCLocaleOnly) {
    // The decimal sign is a point whatever the user's locale, so "1,5" is refused. The words "inf"
    // and "nan" and hexadecimal floats are refused too, although C's strtod accepts them.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.5", 0.5},          {"-6", -6.0},          {" 3200 ", 3200.0},
        {"1e3", 1000.0},       {".5", 0.5},           {"1,5", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1.5x", std::nullopt},
        {"", std::nullopt},    {"-", std::nullopt},   {"0x1p3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStrictNumber(c.text), c.value) << c.text;
    }
    // Beyond a double: too large to hold, refused by any range.
    EXPECT_GT(*ParseStrictNumber("1e999"), DBL_MAX);
}

TEST(NumberText, FloatsShowAsTheShortestTextThatReadsBack) {
    EXPECT_EQ(FormatShortestFloat(1000.0F), "1000");
    EXPECT_EQ(FormatShortestFloat(-6.0F), "-6");
    // Widened to double, 0.1F is about 0.100000001490116, so the text must be the shortest for a
    // float. Minus zero, below, loses its sign.
    EXPECT_EQ(FormatShortestFloat(0.1F), "0.1");
    EXPECT_EQ(FormatShortestFloat(-0.0F), "0");
    EXPECT_EQ(FormatShortestFloat(123456.0F), "123456");
    for (const float value : {0.1F, 1.0F / 3.0F, 3200.5F, -35.0F, FLT_MAX, FLT_MIN}) {
        // The text is read as a double and then narrowed, the way back to a float field, and must
        // give exactly the same value even at the ends of the range.
        EXPECT_EQ(static_cast<float>(*ParseStrictNumber(FormatShortestFloat(value))), value);
    }
    EXPECT_EQ(FormatShortestDouble(0.1), "0.1");
}

TEST(ComboList, ListRulesFollowTheDropDownList) {
    QComboBox combo;
    for (const char* text : {"beta", "Alpha", "  None", "gamma", "ALPHA2"}) {
        // With true, entries are sorted on insertion, ignoring case and with leading spaces first.
        // A plain QComboBox would make the first item added to an empty list current, so the
        // helper has to prevent that.
        combo_list::AddString(&combo, QString::fromLatin1(text), true);
    }
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) {
        shown << combo.itemText(i);
    }
    EXPECT_EQ(shown, (QStringList{"  None", "Alpha", "ALPHA2", "beta", "gamma"}));
    // Adding selects nothing; no selection reads -1.
    EXPECT_EQ(combo_list::GetCurSel(&combo), -1);
    // SelectString matches the beginning of an entry without regard to case, so "alp" finds
    // "Alpha" at 1. FindStringExact also ignores case but needs the whole text.
    EXPECT_EQ(combo_list::SelectString(&combo, QStringLiteral("alp")), 1);
    EXPECT_EQ(combo_list::SelectString(&combo, QStringLiteral("zeta")), -1);
    EXPECT_EQ(combo_list::GetCurSel(&combo), 1);  // unchanged by a failed select
    EXPECT_EQ(combo_list::FindStringExact(&combo, QStringLiteral("alpha2")), 2);
    EXPECT_EQ(combo_list::FindStringExact(&combo, QStringLiteral("alph")), -1);
    // An index beyond the five entries clears the selection instead of being ignored.
    combo_list::SetCurSel(&combo, 17);
    EXPECT_EQ(combo_list::GetCurSel(&combo), -1);
    EXPECT_TRUE(combo_list::SelectedText(&combo).isEmpty());
    QComboBox table;
    combo_list::AddString(&table, QStringLiteral("b"), false);
    combo_list::AddString(&table, QStringLiteral("a"), false);
    EXPECT_EQ(table.itemText(0), QStringLiteral("b"));
}

TEST(Cp1252Validator, EditsTakeOnlyWhatTheCodePageHolds) {
    // The euro and trade mark signs are in code page 1252 but not in Latin-1, so a plain Latin-1
    // test would wrongly refuse them.
    EXPECT_TRUE(CCp1252Validator::IsCp1252Text(QStringLiteral("Caf\u00e9 \u20ac5 \u2122")));
    EXPECT_FALSE(CCp1252Validator::IsCp1252Text(QStringLiteral("\u0416")));
    // This character lies beyond U+FFFF and takes two UTF-16 units in a QString.
    EXPECT_FALSE(CCp1252Validator::IsCp1252Text(QStringLiteral("a\U0001F600")));
    CCp1252Validator validator(nullptr);
    QString text = QStringLiteral("?\u4e2d");
    int pos = 0;
    // Invalid, not Intermediate, makes a line edit reject the input at once.
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
}

TEST(CFieldBinding, TheFieldTableGivesTheWidth) {
    // Archived as a WORD although held in 32 bits.
    const CFieldBinding inhibit = CFieldBinding::Of(&CAlert::m_bInhibitKeying);
    EXPECT_EQ(inhibit.Width(), EFieldWidth::word16);
    EXPECT_EQ(inhibit.Highest(), 0xFFFF);
    const CFieldBinding x = CFieldBinding::Of(&CPosIcSelect::m_nDialogX);
    EXPECT_EQ(x.Lowest(), INT32_MIN);
    const CFieldBinding cycles = CFieldBinding::Of(&CAlert::m_wCycles);
    CAlert alert;
    // The write succeeds and keeps the low 16 bits, so -1 becomes 65535.
    EXPECT_TRUE(cycles.SetInteger(&alert, -1));
    EXPECT_EQ(alert.m_wCycles, 65535);
    const CFieldBinding level = CFieldBinding::Of(&CAlert::m_fLevel);
    EXPECT_TRUE(level.IsFloat());
    // An object of another class is neither read nor written.
    CPosIcSelect other;
    // The binding checks the object's class at run time, so one made for CAlert yields no value
    // here instead of reading foreign memory.
    EXPECT_FALSE(level.GetReal(&other).has_value());
    EXPECT_FALSE(level.SetReal(&other, 1.0));
}
