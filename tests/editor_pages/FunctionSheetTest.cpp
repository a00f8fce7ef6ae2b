/*
 * Opens the parameter sheet of a function key, works its controls from a callback and checks what
 * the key's function holds afterwards. A test makes a key by type code, Run shows the sheet and
 * hands it to the callback, and clicking OK gives 1 while clicking Cancel gives 2. The helpers
 * read the page tables, so the broad tests loop over type codes and table rows instead of naming
 * controls; the later ones pin single pages by control id. Map cards, assignable channels and
 * group directories are fixture state and have to be set before the sheet opens, because its lists
 * are checked against them.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CEncoderFormatBasePage.h"
#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/FunctionNames.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/FunctionTypes.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CChannelFrequency.h"
#include "model/functions/CDTMFBurstTone.h"
#include "model/functions/CE911AliSendFax.h"
#include "model/functions/CEFJUIDDirectCall.h"
#include "model/functions/CEFJUIDInterrogate.h"
#include "model/functions/CEFJUIDSelectCall.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPicklist.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/functions/CTransmit.h"
#include "model/functions/EncoderFormatFactory.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

// The fixture for the tests that open a sheet. WalkEveryPageRow is a member because it needs the
// inherited Run; the free helpers below get by with the static MakeKey of CPagesTest.
class FunctionSheet : public CPagesTest {
protected:
    // Cancel keeps the key's function, OK untouched its page fields, and
    // every changeable row changed on its page reaches it.
    void WalkEveryPageRow(CKelvoKey& key);
};

// A page's object name is its dialog id in decimal, so the result can be compared with ids turned
// into strings, in tab order.
QStringList TabNames(const CFunctionSheet& sheet) {
    QStringList names;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        names << sheet.GetPage(i)->objectName();
    }
    return names;
}

bool HasEditor(int type) {
    // The range is checked before the cast, since a value outside 16 bits would wrap: 65537 would
    // be looked up as type 1.
    return type >= 1 && type <= 156 && FindFunctionType(static_cast<uint16_t>(type)) != nullptr;
}

// The pages of a type that this build has, by dialog id.
std::vector<int> BuiltPages(int type) {
    // Keeps the order of FunctionPageIds, which the first test then expects as the order of the
    // tabs. The result is empty when none of the type's pages can be found, and the loops over all
    // types skip such a type.
    std::vector<int> built;
    for (const int id : FunctionPageIds(type)) {
        if (FindFunctionPage(id) != nullptr) {
            built.push_back(id);
        }
    }
    return built;
}

// The format codes a type's page offers; none for a type without a format.
std::span<const uint16_t> OfferedFormats(int type) {
    // Type codes outside these two give an empty span, and callers use that emptiness to tell
    // whether a sheet gets a format page.
    if (type == FunctionTypeId::EncoderFormat) {
        return EncoderFormatKeyFormatCodes();
    }
    if (type == FunctionTypeId::EncoderSingleButton) {
        return EncoderSingleButtonFormatCodes();
    }
    return {};
}

// The pages a sheet adds for its function's format: the page of the
// format, by format code (a type that does not offer a format shows 1+1).
int FormatPageId(uint16_t formatCode) {
    // Indexed directly by format code without a check, so the code must be 0 to 6: code 2 gives
    // page 8112 and code 6 gives 8167. A new format needs its page appended here at the matching
    // position.
    constexpr int ids[] = {8110, 8111, 8112, 8114, 8115, 8118, 8167};
    return ids[formatCode];
}

// The objects a page's rows may bind to: the function and its format.
std::vector<CObject*> PartsOf(CData* function) {
    // The function comes first and the format second, and the format may be null. Callers pass
    // both to each row's field without knowing which one the row binds to, so the field accessors
    // have to cope with a null object and with one of another class.
    return {function, CEncoderFormatBasePage::FormatOf(function)};
}

// Gives a control a value other than the one it shows, as a user would.
void ChangeControl(CTablePage& page, const CPageRow& row) {
    // The page is searched by the row's id. The ASSERT leaves only this function, so after a
    // missing control the caller goes on with the next row.
    QWidget* control = page.Control(row.id);
    ASSERT_NE(control, nullptr) << row.id;
    switch (row.kind) {
        case ERowKind::intEdit:
        case ERowKind::realEdit: {
            // The middle of the range, one that nests with its neighbours.
            auto* edit = static_cast<QLineEdit*>(control);
            // Rounded down so that the text suits integer and real edits alike: 1 to 64 gives 32,
            // and -35 to 0 gives -18. Format 'f' without decimals keeps large values free of an
            // exponent.
            const QString middle = QString::number(std::floor((row.low + row.high) / 2), 'f', 0);
            // If the middle is already shown, the lower bound is used instead, so that the value
            // really changes and stays in range.
            edit->setText(edit->text() == middle ? QString::number(row.low, 'g', 10) : middle);
            break;
        }
        case ERowKind::textEdit:
            // Both letters are DTMF characters, so the text also survives in an edit that filters
            // its input to DTMF digits.
            static_cast<QLineEdit*>(control)->setText(QStringLiteral("AB"));
            break;
        case ERowKind::check:
            static_cast<QCheckBox*>(control)->toggle();
            break;
        case ERowKind::indexCombo:
        case ERowKind::codedCombo:
        case ERowKind::textCombo: {
            auto* combo = static_cast<QComboBox*>(control);
            // With a single entry the step below would wrap back to the same entry and change
            // nothing.
            ASSERT_GT(combo->count(), 1) << row.id;
            // Moves one entry on and wraps at the end: of three entries, index 2 goes to 0. A
            // combo without a selection has index -1 and goes to 0.
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
            // it is emitted by hand for handlers that listen to that signal.
            emit combo->activated(combo->currentIndex());
            break;
        }
        case ERowKind::radio:
            // The radio standing for another value than the object's.
            if (row.field.GetInteger(page.Object()) != row.radioValue) {
                static_cast<QRadioButton*>(control)->setChecked(true);
            }
            break;
        case ERowKind::radioGroup: {
            // One row stands for a run of buttons with consecutive ids starting at row.id. The
            // button after the checked one is taken, wrapping at the end, so of three with the
            // last checked the first is next. If none is checked, next stays 0.
            int next = 0;
            for (int i = 0; i < static_cast<int>(row.choices.size()); ++i) {
                if (page.ControlAs<QRadioButton>(row.id + i)->isChecked()) {
                    next = (i + 1) % static_cast<int>(row.choices.size());
                }
            }
            page.ControlAs<QRadioButton>(row.id + next)->setChecked(true);
            break;
        }
        // Other kinds are left as they are. If such a row counted as changeable, the last check of
        // WalkEveryPageRow would report it as unchanged.
        default:
            break;
    }
}

// Rows whose value the walk may alter and then expect to find altered in the key. A single one of
// the three flags is enough to rule a row out. Target combos are left out because they set the
// function's binding; the target tests cover them.
bool Changeable(const CPageRow& row) {
    return row.field.IsBound() && row.kind != ERowKind::targetCombo &&
           (row.flags & (kRowHidden | kRowReadOnly | kRowNoStore)) == 0;
}

// Whether the row's field holds the same value in both objects.
bool SameField(const CPageRow& row, const CObject* a, const CObject* b) {
    // Reals are compared exactly, without a tolerance, so an untouched value must come back from
    // its edit unchanged. A row with no value of these kinds counts as the same, since there is
    // nothing to compare.
    switch (row.field.Value()) {
        case CFieldBinding::EValue::integer:
            return row.field.GetInteger(a) == row.field.GetInteger(b);
        case CFieldBinding::EValue::real:
            return row.field.GetReal(a) == row.field.GetReal(b);
        case CFieldBinding::EValue::text:
            return row.field.GetText(a) == row.field.GetText(b);
        default:
            return true;
    }
}

// The same over the function and its format.
bool SameField(const CPageRow& row, CData& a, CData& b) {
    // PartsOf returns its entries in a fixed order, so index i pairs function with function and
    // format with format. One differing part is enough for the row to count as different.
    const auto partsA = PartsOf(&a);
    const auto partsB = PartsOf(&b);
    for (size_t i = 0; i < partsA.size(); ++i) {
        if (!SameField(row, partsA[i], partsB[i])) {
            return false;
        }
    }
    return true;
}

// A new key of a type that its sheet takes with OK untouched: a fax key
// needs its number, a radio unit key a unit.
std::unique_ptr<CKelvoKey> MakeReadyKey(int type) {
    // Type codes without a function may be passed too: a dynamic_cast of a null function gives
    // null, so no branch is taken and the key is returned as made.
    auto key = CPagesTest::MakeKey(type);
    if (auto* fax = dynamic_cast<CE911AliSendFax*>(key->GetFunction())) {
        fax->m_strFaxNumber = "5551234";
    } else if (auto* interrogate = dynamic_cast<CEFJUIDInterrogate*>(key->GetFunction())) {
        interrogate->m_wUID = 1;
    } else if (auto* direct = dynamic_cast<CEFJUIDDirectCall*>(key->GetFunction())) {
        direct->m_wUID = 1;
    } else if (auto* select = dynamic_cast<CEFJUIDSelectCall*>(key->GetFunction())) {
        select->m_wUID = 1;
    }
    return key;
}

// Keys of a type to walk: one new key, or for a paging type one per format
// it offers.
std::vector<std::unique_ptr<CKelvoKey>> WalkedKeys(int type) {
    std::vector<std::unique_ptr<CKelvoKey>> keys;
    // Exactly one of the two ways adds keys: with no formats offered the loop below has nothing to
    // run over, and with formats the plain key is not added.
    if (OfferedFormats(type).empty()) {
        keys.push_back(MakeReadyKey(type));
    }
    for (const uint16_t code : OfferedFormats(type)) {
        // The slot refers to the format inside the new function, so the assignment replaces the
        // format the key was made with. The key has to be in the list first, as it is reached
        // through keys.back().
        keys.push_back(CPagesTest::MakeKey(type));
        *CEncoderFormatBasePage::FormatSlotOf(keys.back()->GetFunction()) = CreateEncoderFormat(code);
    }
    return keys;
}

// The rows of every page of the sheet, the ones the pages add included.
std::vector<CPageRow> SheetRows(const CFunctionSheet& sheet) {
    // The rows are copied, so the list stays usable after Run has closed the sheet. Pages that are
    // not table pages, and so have no rows, fail the cast and are skipped.
    std::vector<CPageRow> rows;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (const auto* page = dynamic_cast<const CTablePage*>(sheet.GetPage(i))) {
            rows.insert(rows.end(), page->PageTable().rows.begin(), page->PageTable().rows.end());
        }
    }
    return rows;
}

}  // namespace

TEST_F(FunctionSheet, EveryTypeCodeOpensItsPagesThenHelp) {
    // Codes for which CreateFunction has to return null. The loop runs from 0 to 157, one step
    // beyond either end of the valid range 1 to 156, so both edges are tested as well.
    const std::set<int> unassigned = {0, 7, 15, 35, 41, 64, 65};
    for (int type = 0; type <= 157; ++type) {
        SCOPED_TRACE(type);
        const std::unique_ptr<CData> made = CreateFunction(type);
        EXPECT_EQ(made == nullptr, unassigned.count(type) > 0 || type > 156);
        if (made != nullptr) {
            EXPECT_EQ(made->FunctionTypeId(), type);
        }
        auto key = MakeReadyKey(type);
        // Without an editor Run must return 1, the same as for OK, and must not call the callback,
        // which shows that no sheet was opened.
        if (!HasEditor(type)) {
            bool opened = false;
            EXPECT_EQ(Run(*key, [&](CFunctionSheet&) { opened = true; }), 1);
            EXPECT_FALSE(opened);
            continue;
        }
        QStringList tabs;
        QString title;
        const int result = Run(*key, [&](CFunctionSheet& sheet) {
            tabs = TabNames(sheet);
            title = sheet.windowTitle();
            EXPECT_FALSE(sheet.ApplyButton()->isVisible());
            EXPECT_FALSE(sheet.HelpButton()->isVisible());
            // Clicking OK on untouched pages must close the sheet. This is why the key comes from
            // MakeReadyKey: a fax key without a number would not be taken.
            sheet.OkButton()->click();
        });
        EXPECT_EQ(result, 1);
        // The tabs come in a fixed order: the type's own pages, then the page of the format if the
        // type offers one, then Help with id 249.
        QStringList expected;
        for (const int id : BuiltPages(type)) {
            expected << QString::number(id);
        }
        // A new paging key takes the "1+1" format, whose page comes next.
        if (!OfferedFormats(type).empty()) {
            expected << QStringLiteral("8110");
        }
        expected << QStringLiteral("249");
        EXPECT_EQ(tabs, expected);
        // An empty type name drops the separator too, leaving just "Function Parameters"; type 32,
        // checked below, is such a case.
        const std::string name = GetFunctionTypeName(type);
        EXPECT_EQ(title.toStdString(), (name.empty() ? "" : name + " - ") + "Function Parameters");
    }
    EXPECT_EQ(GetFunctionTypeName(0), "(None)");
    EXPECT_EQ(GetFunctionTypeName(32), "");
    EXPECT_EQ(CreateFunction(27)->FunctionTypeId(), 27);
}

TEST_F(FunctionSheet, CancelAndAKeyWithoutFunctionChangeNothing) {
    auto key = MakeKey(18);
    // The pointer is kept, not a copy, so the later comparison shows that Cancel leaves the same
    // object in place. WalkEveryPageRow compares the contents.
    const CData* before = key->GetFunction();
    EXPECT_EQ(Run(*key,
                  [](CFunctionSheet& sheet) {
                      // 5 lies within the 1 to 64 this edit accepts, so the value is dropped
                      // because of Cancel and not because it was refused.
                      ActivePage(sheet)->ControlAs<QLineEdit>(1076)->setText(QStringLiteral("5"));
                      sheet.CancelButton()->click();
                  }),
              2);
    EXPECT_EQ(key->GetFunction(), before);
    // A key without a function must end like Cancel, although the callback clicks nothing.
    // Messages recorded on the way are taken out below without being checked.
    key->SetFunction(nullptr);
    EXPECT_EQ(Run(*key, [](CFunctionSheet&) {}), 2);
    TakeMessages();
}

TEST_F(FunctionSheet, EmptyFunctionNameGivesThePlainTitle) {
    auto key = MakeKey(1);
    key->SetFunctionName("");
    QString title;
    // The callback only reads the title and clicks no button; ending the sheet is left to Run, as
    // in the tests of default values below.
    Run(*key, [&](CFunctionSheet& sheet) { title = sheet.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Function Parameters"));
}

// Every page of every type: Cancel keeps the object, OK untouched keeps its
// own fields, and each control changed on its page reaches the key.
TEST_F(FunctionSheet, EveryPageRowReachesTheKeyOnlyOnOk) {
    // The map and the group directories are filled so that lists drawing on them have something to
    // offer. ChangeControl needs at least two entries in each combo it steps, hence two groups and
    // several named lines.
    m_map.m_qelInfo.m_wTotalAssignments = 3;
    AddCard("TRC1", kCardTypeTrc, 0, 1);
    AddCard("PIC1", kCardTypePic, 1, 1);
    AddCard("PIC2", kCardTypePic, 1, 2);
    AddCard("QPL1", kCardTypeQpl, 1, 3);
    auto* qpl = m_map.m_qelInfo.LookupCard("QPL1");
    for (int line = 1; line <= 4; ++line) {
        qpl->SetLineName("LINE" + std::to_string(line), line);
    }
    for (const char* group : {"NORTH", "SOUTH"}) {
        std::filesystem::create_directories(m_root / "GROUPS" / group);
    }
    for (int type = 1; type <= 156; ++type) {
        if (!HasEditor(type) || BuiltPages(type).empty()) {
            continue;
        }
        // A type with formats is walked once per format, so the page of each offered format gets
        // its turn.
        for (auto& key : WalkedKeys(type)) {
            SCOPED_TRACE(type);
            WalkEveryPageRow(*key);
        }
    }
    // No walk takes messages itself, so a refusal in any of them is still recorded here. The trace
    // has ended by then, so a failure shows the messages but not the type.
    EXPECT_TRUE(TakeMessages().empty());
}

void FunctionSheet::WalkEveryPageRow(CKelvoKey& key) {
    // Some functions take the key's on text when OK is clicked, as CMessageBoxSend does, so the
    // key is given one.
    key.m_onLook.m_strText = "ON TEXT";
    // One clone serves as the baseline for all three runs. It has to be taken before the first, as
    // the second and third run store into the key.
    const std::unique_ptr<CData> original = key.GetFunction()->Clone();
    // Cancel after visiting every page.
    Run(key, [](CFunctionSheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
        }
        // Help, the last page, disables OK and Cancel.
        sheet.SetActivePage(0);
        sheet.CancelButton()->click();
    });
    // Compares the whole function, so a change to a field that no row shows would be noticed too.
    // The checks after the other runs go row by row.
    EXPECT_TRUE(key.GetFunction()->IsEqual(*original));
    // OK untouched: the own fields stay (the target list binds an
    // unbound function to its first entry).
    std::vector<CPageRow> rows;
    Run(key, [&](CFunctionSheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
        }
        // Collected after each page has been visited and before OK closes the sheet. The same list
        // is used again for the check after the third run.
        rows = SheetRows(sheet);
        sheet.SetActivePage(0);
        sheet.OkButton()->click();
    });
    // An empty position, screen group, phone line name or keypad digit
    // shows the list's first entry, which OK stores.
    const std::set<int> firstEntryTaken = {1207, 1213, 1204, 1201};
    for (const CPageRow& row : rows) {
        // These four rows are skipped only here. In the last check they still count: the third run
        // moves the combo on from the first entry, so the field differs from the empty original.
        if (firstEntryTaken.count(row.id) == 0) {
            EXPECT_TRUE(SameField(row, *original, *key.GetFunction())) << "row " << row.id;
        }
    }
    // Every changeable row changed.
    Run(key, [](CFunctionSheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            // Stops on failure, because ActivePage could then still be the previous page and its
            // rows would be changed a second time. The ASSERT leaves only the callback, not the
            // test.
            ASSERT_TRUE(sheet.SetActivePage(i));
            // ActivePage gives null for a page without a table, such as Help, and that page is
            // passed over.
            if (CTablePage* page = ActivePage(sheet)) {
                for (const CPageRow& row : page->PageTable().rows) {
                    if (Changeable(row)) {
                        ChangeControl(*page, row);
                    }
                }
            }
        }
        sheet.SetActivePage(0);
        sheet.OkButton()->click();
    });
    for (const CPageRow& row : rows) {
        if (Changeable(row)) {
            // Compared with the original and not with the state after the second run, so it shows
            // that the changed value passed from the control through OK into the key.
            EXPECT_FALSE(SameField(row, *original, *key.GetFunction())) << "row " << row.id;
        }
    }
}

TEST_F(FunctionSheet, NumericRowsTakeTheirBoundsAndRefuseBeyond) {
    const struct {
        int type;
        int id;
        const char* low;
        const char* high;
        // Values just outside the range. For several real rows they miss by a fraction, such as
        // 60.5 over 60, so a check that rounds first would wrongly let them pass.
        const char* below;
        const char* above;
        const char* message;
        // Tells which wording is expected for text that is no number at all, "a number" or "an
        // integer".
        bool real = false;
        // The page the row is on (0: the first) and what the key holds.
        int page = 0;
        // -1 keeps the format the new key was made with; 0 to 6 puts in the format of that code,
        // which brings up the matching format page.
        int format = -1;
        uint16_t steering = 0;
    } rows[] = {
        {18, 1076, "1", "64", "0", "65", "Please enter an integer between 1 and 64."},
        {19, 1076, "1", "64", "0", "65", "Please enter an integer between 1 and 64."},
        {71, 8020, "1", "65000", "0", "65001", "Please enter an integer between 1 and 65000."},
        {72, 8020, "1", "65000", "0", "65001", "Please enter an integer between 1 and 65000."},
        {31, 1084, "0", "3600", "-1", "3601", "Please enter an integer between 0 and 3600."},
        {36, 1115, "1", "60", "0.5", "60.5", "Please enter a number between 1 and 60.", true},
        {1, 8006, "0", "3200", "-0.5", "3200.5", "Please enter a number between 0 and 3200.", true},
        {1, 8010, "1", "255", "0", "256", "Please enter an integer between 1 and 255."},
        {1, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true},
        {120, 8011, "0", "1000", "-1", "1001", "Please enter an integer between 0 and 1000."},
        {120, 8009, "0", "60", "-1", "60.01", "Please enter a number between 0 and 60.", true},
        {69, 8010, "1", "65535", "0", "65536", "Please enter an integer between 1 and 65535."},
        {69, 1102, "1", "255", "0", "256", "Please enter an integer between 1 and 255."},
        {2, 8005, "-60", "0", "-61", "0.5", "Please enter a number between -60 and 0.", true},
        {2, 8004, "0", "300", "-1", "301", "Please enter an integer between 0 and 300."},
        {11, 8016, "0", "3000", "-1", "3000.5", "Please enter a number between 0 and 3000.", true},
        {113, 1205, "0", "1024", "-1", "1025", "Please enter an integer between 0 and 1024."},
        {113, 1206, "0", "768", "-1", "769", "Please enter an integer between 0 and 768."},
        {78, 1168, "0", "1000", "-1", "1001", "Please enter an integer between 0 and 1000."},
        {67, 1102, "0", "86400", "-1", "86401", "Please enter an integer between 0 and 86400."},
        {51, 1083, "1", "99", "0", "100", "Please enter an integer between 1 and 99."},
        {51, 1084, "0", "60", "-1", "61", "Please enter an integer between 0 and 60."},
        {87, 740, "1", "64", "0", "65", "Please enter an integer between 1 and 64."},
        {98, 1192, "1", "8000", "0", "8001", "Please enter an integer between 1 and 8000."},
        {59, 8016, "0", "3000", "-1", "3000.5", "Please enter a number between 0 and 3000.", true},
        {78, 1169, "0", "1000", "-1", "1001", "Please enter an integer between 0 and 1000."},
        {78, 1170, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true},
        {25, 8013, "1", "99", "0", "100", "Please enter an integer between 1 and 99.", false, 8112, 2},
        {25, 8014, "0", "1000", "-1", "1001", "Please enter an integer between 0 and 1000.", false, 8114, 3},
        {25, 8052, "1", "60", "0", "61", "Please enter an integer between 1 and 60.", false, 8114, 3},
        {25, 8014, "0", "1000", "-1", "1001", "Please enter an integer between 0 and 1000.", false, 8115, 4},
        {25, 8005, "0", "1000", "-1", "1001", "Please enter an integer between 0 and 1000.", false, 8115, 4},
        {25, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8110, 0},
        {25, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8111, 1},
        {25, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8112, 2},
        {25, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8114, 3},
        {25, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8115, 4},
        {25, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8118, 5},
        {30, 8012, "-35", "0", "-36", "1", "Please enter a number between -35 and 0.", true, 8167, 6},
        {30, 8016, "0", "3000", "-1", "3000.5", "Please enter a number between 0 and 3000.", true, 8140, -1,
         CEncoderSingleButton::STEER_BURST_TONE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        auto key = MakeKey(row.type);
        if (row.format >= 0) {
            *CEncoderFormatBasePage::FormatSlotOf(key->GetFunction()) =
                CreateEncoderFormat(static_cast<uint16_t>(row.format));
        }
        // Applies to each single button row, so a row that gives no steering sets it to 0. The row
        // for page 8140 sets the burst tone bit before the sheet opens.
        if (auto* button = dynamic_cast<CEncoderSingleButton*>(key->GetFunction())) {
            button->m_wSteeringTypes = row.steering;
        }
        // A transmit key's burst edit holds a frequency for a single burst.
        if (auto* transmit = dynamic_cast<CTransmit*>(key->GetFunction())) {
            transmit->m_wBurstType = 1;
        }
        const bool real = row.real;
        Run(*key, [&](CFunctionSheet& sheet) {
            // Looks for the tab named after row.page. A page of 0 matches no tab name, so the
            // sheet stays on the page it opened with.
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                if (sheet.GetPage(i)->objectName() == QString::number(row.page)) {
                    ASSERT_TRUE(sheet.SetActivePage(i));
                }
            }
            CTablePage* page = ActivePage(sheet);
            auto* edit = page->ControlAs<QLineEdit>(row.id);
            // "12x" begins with valid digits and must still be refused as a whole, not read as 12.
            for (const char* bad : {row.below, row.above, "abc", "12x"}) {
                edit->setText(QString::fromLatin1(bad));
                // The refusal shows a message box, so its answer has to be set before UpdateData,
                // and anew for each bad value.
                m_boxes->SetNextAnswer(IDOK);
                // UpdateData(true) moves the control's value into the object and returns false
                // when the value is refused.
                EXPECT_FALSE(page->UpdateData(true)) << bad;
                const auto shown = TakeMessages();
                ASSERT_EQ(shown.size(), 1U) << bad;
                // Text that is no number gets a general message, while a number out of range gets
                // the one that names the bounds.
                const bool text = std::string(bad) == "abc" || std::string(bad) == "12x";
                EXPECT_EQ(shown[0], text ? (real ? "Please enter a number." : "Please enter an integer.")
                                         : row.message);
            }
            // A refused value keeps the sheet open on OK.
            m_boxes->SetNextAnswer(IDOK);
            // The edit still holds "12x" from the loop, so this click runs into another refusal
            // and needs the answer set above. Its message is taken out afterwards so that the
            // final check starts empty.
            sheet.OkButton()->click();
            EXPECT_TRUE(sheet.isVisible());
            TakeMessages();
            // Both bounds are part of the range. The edit ends on the upper one, so the OK below
            // has a valid value to store and can close the sheet.
            for (const char* good : {row.low, row.high}) {
                edit->setText(QString::fromLatin1(good));
                EXPECT_TRUE(page->UpdateData(true)) << good;
            }
            sheet.OkButton()->click();
        });
        // The messages of the bad values were taken inside the callback, so anything left here
        // comes from a bound or from the last OK.
        EXPECT_TRUE(TakeMessages().empty());
    }
}

TEST_F(FunctionSheet, NewObjectsShowTheirDefaults) {
    auto key = MakeKey(16);
    Run(*key, [](CFunctionSheet& sheet) {
        CTablePage* page = ActivePage(sheet);
        EXPECT_EQ(page->ControlAs<QComboBox>(1099)->currentText(), QStringLiteral("Rotate"));
        EXPECT_FALSE(page->ControlAs<QCheckBox>(1156)->isChecked());
    });
    auto delay = MakeKey(36);
    Run(*delay, [](CFunctionSheet& sheet) {
        // The default equals the lower bound this edit accepts in the bounds table, 1 out of 1 to
        // 60.
        EXPECT_EQ(ActivePage(sheet)->ControlAs<QLineEdit>(1115)->text(), QStringLiteral("1"));
    });
}

TEST_F(FunctionSheet, NewToneFunctionsShowTheirDefaults) {
    auto alert = MakeKey(1);
    Run(*alert, [](CFunctionSheet& sheet) {
        CTablePage* page = ActivePage(sheet);
        // Pairs of control id and the text shown for it.
        const std::pair<int, const char*> shown[] = {{8006, "1000"}, {8007, "0"}, {8008, "1000"},
                                                     {8009, "0"},    {8010, "1"}, {8012, "0"}};
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(page->ControlAs<QLineEdit>(id)->text(), QString::fromLatin1(text)) << id;
        }
        EXPECT_EQ(page->ControlAs<QComboBox>(611)->currentText(), QStringLiteral("Timed-Toggle"));
    });
    auto eip = MakeKey(69);
    Run(*eip, [](CFunctionSheet& sheet) {
        // Control ids are reused between types: 8010 shows 1 for type 1 but 65535 here, which is
        // the upper bound of the row for type 69.
        EXPECT_EQ(ActivePage(sheet)->ControlAs<QLineEdit>(8010)->text(), QStringLiteral("65535"));
        EXPECT_EQ(ActivePage(sheet)->ControlAs<QLineEdit>(1102)->text(), QStringLiteral("1"));
    });
}

TEST_F(FunctionSheet, DtmfDigitsKeepSixDtmfCharacters) {
    auto key = MakeKey(22);
    Run(*key, [](CFunctionSheet& sheet) {
        auto* edit = ActivePage(sheet)->ControlAs<QLineEdit>(8016);
        // Typed key by key, so the filter runs in between. The E is dropped before the b arrives
        // and takes up none of the six places; otherwise the 9 would no longer fit.
        QTest::keyClicks(edit, QStringLiteral("1aEb*#9"));
        EXPECT_EQ(edit->text(), QStringLiteral("1ab*#9"));
        // Six characters are in, so a further valid digit is refused too.
        QTest::keyClicks(edit, QStringLiteral("5"));
        EXPECT_EQ(edit->text(), QStringLiteral("1ab*#9"));
        auto* name = ActivePage(sheet)->ControlAs<QLineEdit>(1216);
        // Exactly 20 characters, all of which must arrive in the function.
        name->setText(QStringLiteral("TWENTY CHARACTERS 20"));
        sheet.OkButton()->click();
    });
    const auto* function = dynamic_cast<const CDTMFBurstTone*>(key->GetFunction());
    // The lower case letters are stored as typed, not turned into capitals.
    EXPECT_EQ(function->m_strBurstDigits, "1ab*#9");
    EXPECT_EQ(function->m_strBurstName, "TWENTY CHARACTERS 20");
}

TEST_F(FunctionSheet, PicklistNameTakesEightCharacters) {
    auto key = MakeKey(27);
    Run(*key, [](CFunctionSheet& sheet) {
        auto* edit = ActivePage(sheet)->ControlAs<QLineEdit>(8015);
        // Nine letters are typed and the ninth, I, is not taken.
        QTest::keyClicks(edit, QStringLiteral("ABCDEFGHI"));
        EXPECT_EQ(edit->text(), QStringLiteral("ABCDEFGH"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CEncoderPicklist*>(key->GetFunction())->m_strGroupName, "ABCDEFGH");
}

TEST_F(FunctionSheet, MessageBoxSendTakesTheKeysOnText) {
    auto key = MakeKey(72);
    key->m_onLook.m_strText = "HELP NEEDED";
    dynamic_cast<CMessageBoxSend*>(key->GetFunction())->m_strMessageText = "old";
    // Nothing is edited: OK alone replaces "old" with the key's on text.
    EXPECT_EQ(Run(*key, [](CFunctionSheet& sheet) { sheet.OkButton()->click(); }), 1);
    EXPECT_EQ(dynamic_cast<const CMessageBoxSend*>(key->GetFunction())->m_strMessageText, "HELP NEEDED");
}

TEST_F(FunctionSheet, TargetListWithoutEntriesBindsToNothing) {
    // Assignment Place Holder offers assignable channels only.
    auto key = MakeKey(3);
    // Starts from another kind than the one expected at the end, so BIND_NOT_BOUND can only have
    // been written by OK.
    key->GetFunction()->m_wBindingKind = BIND_NONE;
    Run(*key, [](CFunctionSheet& sheet) {
        auto* combo = ActivePage(sheet)->ControlAs<QComboBox>(610);
        // The only entry is a notice, not a target, and the list is disabled so that it cannot be
        // chosen.
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentText(), QStringLiteral("  Names Not Found."));
        EXPECT_FALSE(combo->isEnabled());
        sheet.OkButton()->click();
    });
    EXPECT_EQ(key->GetFunction()->m_wBindingKind, BIND_NOT_BOUND);
}

TEST_F(FunctionSheet, AssignableChannelsStopAt64) {
    // More than the list may show: of 70 channels only 64 are offered.
    m_map.m_qelInfo.m_wTotalAssignments = 70;
    auto key = MakeKey(3);
    key->GetFunction()->m_wBindingKind = BIND_ASSIGNABLE;
    // The first channel beyond the list, so no entry matches it and the list falls back to index
    // 0.
    key->GetFunction()->m_wAssignableChannel = 65;
    Run(*key, [](CFunctionSheet& sheet) {
        auto* combo = ActivePage(sheet)->ControlAs<QComboBox>(610);
        EXPECT_EQ(combo->count(), 64);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->itemText(0), QStringLiteral(" ASSIGNABLE CH #  1"));
        EXPECT_EQ(combo->itemText(63), QStringLiteral(" ASSIGNABLE CH # 64"));
        // Channels count from 1 and list entries from 0, so index 9 stores channel 10.
        combo->setCurrentIndex(9);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(key->GetFunction()->m_wBindingKind, BIND_ASSIGNABLE);
    EXPECT_EQ(key->GetFunction()->m_wAssignableChannel, 10);
}

TEST_F(FunctionSheet, TargetsBindCardsSpecialsAndReceivers) {
    m_map.m_qelInfo.m_wTotalAssignments = 2;
    AddCard("TRC1", kCardTypeTrc, 0, 1);
    AddCard("TRI1", kCardTypeTri, 0, 2);
    auto* tri = dynamic_cast<CTriInfo*>(m_map.m_qelInfo.LookupCard("TRI1"));
    tri->SetLineName("TRI1", 1);
    tri->SetLineName("RX2", 2);
    tri->SetLineName("RX3", 3);
    // Channel Mute: TRC, TRI with receivers, channel cell control, assignables.
    auto key = MakeKey(17);
    const struct {
        const char* entry;
        uint16_t kind;
        uint16_t subIndex;
        uint16_t channel;
    } choices[] = {
        {"  CHANNEL CELL CONTROL", BIND_CHANNEL_CELL_CONTROL, 0, 0},
        {" ASSIGNABLE CH #  2", BIND_ASSIGNABLE, 0, 2},
        {"TRC1", BIND_TRC, 0, 0},
        {"RX2", BIND_TRI, 2, 0},
        {"RX3", BIND_TRI, 3, 0},
        {"TRI1", BIND_TRI, 1, 0},
    };
    // All choices are made on the same key, so each pass starts from the binding left by the one
    // before.
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.entry);
        Run(*key, [&](CFunctionSheet& sheet) {
            auto* combo = ActivePage(sheet)->ControlAs<QComboBox>(610);
            EXPECT_EQ(combo->itemText(0), QStringLiteral("  CHANNEL CELL CONTROL"));
            // findText compares the whole text, leading spaces included, and returns -1 for an
            // entry that is missing, which would clear the selection.
            combo->setCurrentIndex(combo->findText(QString::fromLatin1(choice.entry)));
            sheet.OkButton()->click();
        });
        const CData* function = key->GetFunction();
        EXPECT_EQ(function->m_wBindingKind, choice.kind);
        // Expected to be 0 for all but the assignable entry, so choosing TRC1 after channel 2 must
        // also clear the old channel number.
        EXPECT_EQ(function->m_wAssignableChannel, choice.channel);
        if (choice.kind == BIND_TRI) {
            EXPECT_EQ(function->m_wSubIndex, choice.subIndex);
            // The slot is the last argument given to AddCard for TRI1.
            EXPECT_EQ(function->m_card.m_wSlot, 2);
        }
        // Shown again as chosen.
        Run(*key, [&](CFunctionSheet& sheet) {
            EXPECT_EQ(ActivePage(sheet)->ControlAs<QComboBox>(610)->currentText(),
                      QString::fromLatin1(choice.entry));
        });
    }
}

TEST_F(FunctionSheet, AssignableChannelNamesParseBack) {
    m_map.m_qelInfo.m_wTotalAssignments = 12;
    CPageTable pageTable{8161, "Assignable Channel", {}};
    CFunctionPage page(pageTable, 4, nullptr, m_services);
    EXPECT_EQ(page.MakeAssignableChannelName(1), " ASSIGNABLE CH #  1");
    // Channel 13 lies beyond the 12 of the map and gets an empty name.
    EXPECT_EQ(page.MakeAssignableChannelName(13), "");
    EXPECT_EQ(page.ParseAssignableChannel(" ASSIGNABLE CH # 12"), 12);
    // Reading a name back keeps to the same limit, and -1 means that the text names no channel of
    // this map.
    EXPECT_EQ(page.ParseAssignableChannel(" ASSIGNABLE CH # 13"), -1);
    EXPECT_EQ(page.ParseAssignableChannel(" ASSIGNABLE CH #"), -1);
    // A tail that is not a number gives 0 and not -1, so a caller looking for a valid channel has
    // to rule out both.
    EXPECT_EQ(page.ParseAssignableChannel(" ASSIGNABLE CH # x"), 0);
    EXPECT_EQ(page.ParseAssignableChannel("TRC1"), -1);
    EXPECT_EQ(CFunctionPage::CardTypeToBindingKind(10), 0x2000);
    EXPECT_EQ(CFunctionPage::CardTypeToBindingKind(4), 0x4000);
}

TEST_F(FunctionSheet, HostileObjectsOpenAndClose) {
    // Refusals are answered without a script here.
    const CMessageBox::Scope anyAnswer{std::make_shared<CScriptedMessageBoxHost>()};
    for (int type = 1; type <= 156; ++type) {
        if (!HasEditor(type) || BuiltPages(type).empty()) {
            continue;
        }
        SCOPED_TRACE(type);
        // One pass sets the lowest values and empty texts, the other the highest values and long
        // texts. WalkedKeys is called anew in each, so the second starts from fresh keys.
        for (const bool high : {false, true}) {
            for (auto& key : WalkedKeys(type)) {
                CData* function = key->GetFunction();
                // The low pass pairs a valid kind with an impossible channel, while the high pass
                // makes the kind itself unknown.
                function->m_wBindingKind = high ? 0x7777 : BIND_ASSIGNABLE;
                function->m_wAssignableChannel = 0xFFFF;
                function->m_wSubIndex = 0xFFFF;
                // Every field far outside its range and its tables.
                std::vector<int> pageIds = BuiltPages(type);
                CEncoderFormatBase* format = CEncoderFormatBasePage::FormatOf(function);
                // BuiltPages lists only the type's own pages, so the format's page is added here.
                // It is chosen before the loop starts overwriting fields.
                if (format != nullptr) {
                    pageIds.push_back(FormatPageId(format->m_wFormatCode));
                }
                for (const int id : pageIds) {
                    for (const CPageRow& row : FindFunctionPage(id)->pageTable.rows) {
                        for (CObject* object : PartsOf(function)) {
                            // All three setters are called for each row and for both objects,
                            // whatever the row binds, so the binding must ignore a call that does
                            // not fit.
                            row.field.SetInteger(object, high ? row.field.Highest() : row.field.Lowest());
                            // Just under the largest float, about 3.4e38, so the value stays
                            // finite even in a single precision field.
                            row.field.SetReal(object, high ? 3.0e38 : -3.0e38);
                            // 300 bytes outside ASCII in the high pass, an empty text in the low
                            // one.
                            row.field.SetText(object, std::string(high ? 300 : 0, '\x9f'));
                        }
                    }
                }
                // Set after the rows, so that the loop cannot overwrite these values.
                if (format != nullptr) {
                    format->m_wCodePlan = 0xFFFF;
                    format->m_wTalkDelay = 0xFFFF;
                }
                // No expectation follows the run: what is tested is that pages can be shown for
                // such values at all.
                Run(*key, [](CFunctionSheet& sheet) {
                    for (int i = 0; i < sheet.GetPageCount(); ++i) {
                        sheet.SetActivePage(i);
                    }
                    sheet.CancelButton()->click();
                });
            }
        }
    }
}

TEST(FunctionPageUtils, DtmfFilterKeepsTheCaret) {
    QWidget parent;
    // The filter is given the parent and an id and finds the edit by its object name. The parent
    // owns the edit and deletes it at the end of the test.
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QStringLiteral("1000"));
    edit->setText(QStringLiteral("12x3*#aD"));
    FilterDtmfDigits(&parent, 1000);
    EXPECT_EQ(edit->text(), QStringLiteral("123*#aD"));
    // setText had put the caret at the end, at 8; after the filter it stands at 2, where the x was
    // taken out.
    EXPECT_EQ(edit->cursorPosition(), 2);
    edit->setText(QStringLiteral("0123456789ABCDEFG"));
    FilterDtmfDigits(&parent, 1000);
    // E, F and G go and 14 characters stay, so the filter itself sets no length limit; the limit
    // of six seen above belongs to the page's edit.
    EXPECT_EQ(edit->text(), QStringLiteral("0123456789ABCD"));
}
