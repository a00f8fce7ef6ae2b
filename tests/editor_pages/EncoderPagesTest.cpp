/*
 * Runs the encoder pages in a real function sheet and checks both what the controls show and what
 * the key holds afterwards. Each test makes a key, passes Run a lambda that plays the user, and
 * then reads the key's function again. The sheet works on a clone of that function, so edits reach
 * the key only when the lambda presses OK. Pages and controls are found by numeric id, and a
 * control id has a meaning only together with its page. The helpers emit the signals that Qt sends
 * for user input alone, since the pages react to those.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CEncoderFormatBasePage.h"
#include "editor/pages/function/CFormatCustomPage.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/EncoderChoices.h"
#include "model/functions/EncoderFormatFactory.h"
#include "model/functions/EncoderFormats.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

using EncoderPages = CPagesTest;

// Captions come in tab order with the fixed pages included, so one comparison shows both that the
// format's page was swapped and that its neighbours stayed.
QStringList EncoderTabCaptions(const CFunctionSheet& sheet) {
    QStringList captions;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        captions << sheet.GetPage(i)->Caption();
    }
    return captions;
}

// Makes the page with the dialog id the active one and returns it.
CTablePage* ShowEncoderPage(CFunctionSheet& sheet, int dialogId) {
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        // A page carries its dialog id as decimal text in its object name, so id 8110 is found as
        // "8110" wherever the tab stands.
        if (sheet.GetPage(i)->objectName() == QString::number(dialogId)) {
            EXPECT_TRUE(sheet.SetActivePage(i));
            return dynamic_cast<CTablePage*>(sheet.GetActivePage());
        }
    }
    // ADD_FAILURE records the failure without leaving the function, hence the explicit null
    // return.
    ADD_FAILURE() << "no page " << dialogId;
    return nullptr;
}

// Picks an entry of a list as the user would.
void ChooseEncoderEntry(CTablePage& page, int id, const char* text) {
    auto* combo = page.ControlAs<QComboBox>(id);
    const int index = combo->findText(QString::fromLatin1(text));
    // An ASSERT leaves only the function it stands in, so a missing entry ends this helper while
    // the calling test goes on. It also needs a void return type.
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // Qt emits activated for user interaction only, never for setCurrentIndex. Emitting it by hand
    // also covers picking the entry already current, where no change signal is sent.
    emit combo->activated(index);
}

// Types a value into an edit and leaves it.
void EnterEncoderValue(CTablePage& page, int id, const char* text) {
    auto* edit = page.ControlAs<QLineEdit>(id);
    // Text set from code skips the edit's validator and sends no editingFinished, so even "abc"
    // gets through to the page's own handling once the signal is emitted below.
    edit->setText(QString::fromLatin1(text));
    emit edit->editingFinished();
}

// The kind of control is found by trying: edit, then combo, then label. This is needed because one
// id can differ by page: 8016 is a combo on page 8172 and an edit on page 8140.
QString ShownText(CTablePage& page, int id) {
    if (auto* edit = page.ControlAs<QLineEdit>(id)) {
        return edit->text();
    }
    if (auto* combo = page.ControlAs<QComboBox>(id)) {
        return combo->currentText();
    }
    return page.ControlAs<QLabel>(id)->text();
}

// Works for key functions of both kinds used here, the plain format (25) and the single button
// (30). The format still belongs to the key.
CEncoderFormatBase* FormatOfKey(CKelvoKey& key) {
    return CEncoderFormatBasePage::FormatOf(key.GetFunction());
}

}  // namespace

TEST_F(EncoderPages, ANewEncoderFormatStoresOnePlusOneDefaults) {
    auto key = MakeKey(25);
    QStringList captions;
    // Nothing is changed before OK, so showing the pages and confirming must be enough to store a
    // complete format. The captions are copied out of the lambda to be compared after the sheet
    // has closed.
    EXPECT_EQ(Run(*key,
                  [&](CFunctionSheet& sheet) {
                      captions = EncoderTabCaptions(sheet);
                      CTablePage* page = ShowEncoderPage(sheet, 8110);
                      const std::pair<int, const char*> shown[] = {{8020, "MOT B"},
                                                                   {8019, "Group Call"},
                                                                   {8018, "1.00/0.00/3.00/8.00"},
                                                                   {8007, "No delay"},
                                                                   {8012, "0"}};
                      for (const auto& [id, text] : shown) {
                          EXPECT_EQ(ShownText(*page, id), QString::fromLatin1(text)) << id;
                      }
                      sheet.OkButton()->click();
                  }),
              1);
    EXPECT_EQ(captions, (QStringList{"Format", "1+1", "Help"}));
    // The cast gives null both for no format and for one of another class, so the ASSERT has to
    // come before the comparison.
    const auto* format = dynamic_cast<const CEncoderFormat1Plus1*>(FormatOfKey(*key));
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->IsEqual(CEncoderFormat1Plus1()));
}

TEST_F(EncoderPages, AnotherFormatStartsFromItsDefaults) {
    auto key = MakeKey(25);
    auto held = std::make_unique<CEncoderFormat1Plus1>();
    // Both values differ from the defaults, so a format brought back after the detour through 5/6
    // would fail the IsEqual at the end.
    held->m_wCodePlan = 5;
    held->m_fLevel = -10.0F;
    dynamic_cast<CEncoderFormat*>(key->GetFunction())->m_pFormat = std::move(held);
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* choice = ShowEncoderPage(sheet, 8172);
        EXPECT_EQ(ShownText(*choice, 8016), QStringLiteral("1+1"));
        // The format already shown: neither the page nor the format changes.
        const CEncoderFormatBase* before = CEncoderFormatBasePage::FormatOf(sheet.Function());
        const CPropertyPage* formatPage = sheet.GetPage(1);
        ChooseEncoderEntry(*choice, 8016, "1+1");
        // Pages and formats are compared by address: equal pointers show that nothing was rebuilt,
        // which equal contents would not.
        EXPECT_EQ(sheet.GetPage(1), formatPage);
        EXPECT_EQ(CEncoderFormatBasePage::FormatOf(sheet.Function()), before);

        ChooseEncoderEntry(*choice, 8016, "5/6");
        EXPECT_EQ(EncoderTabCaptions(sheet), (QStringList{"Format", "5/6", "Help"}));
        CTablePage* five = ShowEncoderPage(sheet, 8112);
        EXPECT_EQ(ShownText(*five, 8013), QStringLiteral("1"));
        EXPECT_EQ(ShownText(*five, 8025), QStringLiteral("None"));
        // Typed but never confirmed with editingFinished, so the value is still pending when the
        // choice of 1+1 takes this page out of the sheet. It must leave no trace in the new
        // format.
        five->ControlAs<QLineEdit>(8013)->setText(QStringLiteral("7"));

        choice = ShowEncoderPage(sheet, 8172);
        ChooseEncoderEntry(*choice, 8016, "1+1");
        EXPECT_EQ(EncoderTabCaptions(sheet), (QStringList{"Format", "1+1", "Help"}));
        CTablePage* one = ShowEncoderPage(sheet, 8110);
        EXPECT_EQ(ShownText(*one, 8020), QStringLiteral("MOT B"));
        EXPECT_EQ(ShownText(*one, 8012), QStringLiteral("0"));
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(FormatOfKey(*key)->IsEqual(CEncoderFormat1Plus1()));
}

TEST_F(EncoderPages, DtmfFormatsShowTheirDefaults) {
    // Each case gives the list entry, the dialog id of the page it brings up and the texts
    // expected there. Control 8020 shows "Standard", "1500" or "Code Series A" depending on the
    // page.
    const struct {
        const char* format;
        int page;
        std::vector<std::pair<int, const char*>> shown;
    } cases[] = {
        {"DTMF Live", 8114, {{8014, "150"}, {8052, "7"}, {1084, "1"}, {8012, "0"}}},
        {"DTMF Store", 8115, {{8014, "150"}, {8005, "50"}, {8020, "Standard"}, {8007, "No delay"}}},
        {"Rotary", 8118, {{8020, "1500"}}},
        {"2+2", 8111, {{8020, "Code Series A"}, {8018, "1.25/1.00/5.00"}}},
    };
    for (const auto& each : cases) {
        // Adds the format's name to failures raised inside the lambda and the helpers, which would
        // otherwise not tell which case they belong to.
        SCOPED_TRACE(each.format);
        auto key = MakeKey(25);
        Run(*key, [&](CFunctionSheet& sheet) {
            ChooseEncoderEntry(*ShowEncoderPage(sheet, 8172), 8016, each.format);
            CTablePage* page = ShowEncoderPage(sheet, each.page);
            for (const auto& [id, text] : each.shown) {
                EXPECT_EQ(ShownText(*page, id), QString::fromLatin1(text)) << id;
            }
            sheet.OkButton()->click();
        });
        // The stored format code is an index into the name table, so the name found there must be
        // the very entry that was picked. This catches a list order that drifts from the codes.
        EXPECT_STREQ(EncoderFormatNames()[FormatOfKey(*key)->m_wFormatCode], each.format);
    }
}

TEST_F(EncoderPages, SingleButtonPagesAndCustomHidesTheCallNumber) {
    auto key = MakeKey(30);
    Run(*key, [&](CFunctionSheet& sheet) {
        // The third tab belongs to the format and changes with it; the other three stay through
        // every choice below.
        EXPECT_EQ(EncoderTabCaptions(sheet), (QStringList{"Page", "Steering", "1+1", "Help"}));
        CTablePage* steering = ShowEncoderPage(sheet, 8140);
        for (const int box : {8053, 8054, 8055, 8057}) {
            EXPECT_FALSE(steering->ControlAs<QCheckBox>(box)->isChecked()) << box;
        }
        // isHidden reads the control's own flag, so it does not depend on whether the page around
        // it is on screen. With no box ticked, the controls of every steering type are hidden.
        for (const int id :
             {1137, 8018, 1138, 8016, 1139, 1140, 610, 1141, 1099, 1142, 8058, 1143, 611, 8059}) {
            EXPECT_TRUE(steering->Control(id)->isHidden()) << id;
        }
        // click toggles the box and sends its signals as a mouse would. Box 8057 stands for site
        // steering, as the stored type shows at the end, and reveals only its own five controls.
        steering->ControlAs<QCheckBox>(8057)->click();
        for (const int id : {1142, 8058, 1143, 611, 8059}) {
            EXPECT_FALSE(steering->Control(id)->isHidden()) << id;
        }
        EXPECT_TRUE(steering->Control(1137)->isHidden());

        CTablePage* page = ShowEncoderPage(sheet, 8164);
        // Entered before the edit is hidden by "Custom" and never typed again, so the "123" stored
        // at the end shows that hiding does not clear it.
        page->ControlAs<QLineEdit>(1096)->setText(QStringLiteral("123"));
        ChooseEncoderEntry(*page, 8016, "Custom");
        EXPECT_EQ(EncoderTabCaptions(sheet), (QStringList{"Page", "Steering", "Custom", "Help"}));
        for (const int id : {1096, 1098, 8061}) {
            EXPECT_TRUE(page->Control(id)->isHidden()) << id;
        }
        ChooseEncoderEntry(*page, 8016, "Rotary");
        EXPECT_EQ(EncoderTabCaptions(sheet), (QStringList{"Page", "Steering", "Rotary", "Help"}));
        for (const int id : {1096, 1098, 8061}) {
            EXPECT_FALSE(page->Control(id)->isHidden()) << id;
        }
        // findText returns -1 for a missing entry: the single button's list does not offer "DTMF
        // Live", although the plain format's list does.
        EXPECT_EQ(page->ControlAs<QComboBox>(8016)->findText(QStringLiteral("DTMF Live")), -1);
        sheet.OkButton()->click();
    });
    const auto* button = dynamic_cast<const CEncoderSingleButton*>(key->GetFunction());
    EXPECT_EQ(button->m_strCallNumber, "123");
    EXPECT_EQ(button->m_pFormat->m_wFormatCode, ENCODER_FORMAT_ROTARY);
    EXPECT_EQ(button->m_wSteeringTypes, CEncoderSingleButton::STEER_SITE);
}

TEST_F(EncoderPages, SteeringTypesNotTickedAreStoredUnused) {
    // The last argument is the slot. TRC1 sits in slot 1 and TRI1 in slot 2, which later tells the
    // two apart in the stored site card.
    AddCard("TRC1", kCardTypeTrc, 0, 1);
    AddCard("TRI1", kCardTypeTri, 0, 2);
    auto key = MakeKey(30);
    auto* button = dynamic_cast<CEncoderSingleButton*>(key->GetFunction());
    // Fills the site and frequency fields while their types are not ticked. OK must then reset
    // them to the unused values: port 0, not bound, restore 1 and frequency 0.
    button->m_wSiteIoPort = 4;
    button->m_wSiteBindingKind = BIND_TRC;
    button->m_siteCard = CCardData(kCardTypeTrc, 0, 1);
    button->m_bRestoreSite = 0;
    button->m_wFrequency = 3;
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* steering = ShowEncoderPage(sheet, 8140);
        // A channel chosen but "TRC" not ticked.
        ChooseEncoderEntry(*steering, 610, "TRC1");
        steering->ControlAs<QCheckBox>(8053)->click();
        // Choosing DTMF changes what edit 8016 means: the label and hint now ask for digits. The
        // "12" is therefore stored as burst digits, and the burst frequency stays 0.
        ChooseEncoderEntry(*steering, 8018, "DTMF");
        EXPECT_EQ(ShownText(*steering, 1138), QStringLiteral("Burst Digits"));
        EXPECT_EQ(ShownText(*steering, 1139), QStringLiteral("(At most 6 Digits)"));
        steering->ControlAs<QLineEdit>(8016)->setText(QStringLiteral("12"));
        sheet.OkButton()->click();
    });
    // Fetched again after Run, because the pointer taken earlier is to the function the key held
    // before OK.
    button = dynamic_cast<CEncoderSingleButton*>(key->GetFunction());
    EXPECT_EQ(button->m_wBindingKind, BIND_NOT_BOUND);
    EXPECT_EQ(button->m_wSteeringTypes, CEncoderSingleButton::STEER_BURST_TONE);
    EXPECT_EQ(button->m_wBurstType, 2);
    EXPECT_EQ(button->m_strBurstDigits, "12");
    EXPECT_EQ(button->m_fBurstFrequency, 0.0F);
    EXPECT_EQ(button->m_wSiteIoPort, 0);
    EXPECT_EQ(button->m_wSiteBindingKind, BIND_NOT_BOUND);
    EXPECT_EQ(button->m_bRestoreSite, 1);
    EXPECT_EQ(button->m_wFrequency, 0);

    // Ticked, each type stores what its controls show.
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* steering = ShowEncoderPage(sheet, 8140);
        // Box 8053 is left out on purpose: burst tone was stored by the first run, so it opens
        // ticked and a click would turn it off. These three clicks complete the four bits of 0xF.
        for (const int box : {8054, 8055, 8057}) {
            steering->ControlAs<QCheckBox>(box)->click();
        }
        ChooseEncoderEntry(*steering, 610, "TRC1");
        ChooseEncoderEntry(*steering, 1099, "F16");
        ChooseEncoderEntry(*steering, 8058, "6");
        ChooseEncoderEntry(*steering, 611, "TRI1");
        sheet.OkButton()->click();
    });
    button = dynamic_cast<CEncoderSingleButton*>(key->GetFunction());
    EXPECT_EQ(button->m_wSteeringTypes, 0xF);
    EXPECT_EQ(button->m_wBindingKind, BIND_TRC);
    // Frequency and port are stored counting from zero while the lists count from one: "F16" gives
    // 15, and port "6" gives 5 below.
    EXPECT_EQ(button->m_wFrequency, 15);
    EXPECT_EQ(button->m_wSiteIoPort, 5);
    EXPECT_EQ(button->m_wSiteBindingKind, BIND_TRI);
    EXPECT_EQ(button->m_siteCard.m_wSlot, 2);
    EXPECT_EQ(button->m_bRestoreSite, 1);
    // Shown again as stored.
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* steering = ShowEncoderPage(sheet, 8140);
        EXPECT_EQ(ShownText(*steering, 611), QStringLiteral("TRI1"));
        EXPECT_EQ(ShownText(*steering, 8016), QStringLiteral("12"));
        EXPECT_EQ(ShownText(*steering, 8018), QStringLiteral("DTMF"));
    });
}

TEST_F(EncoderPages, SiteChannelListWithoutCardsStoresNoSite) {
    auto key = MakeKey(30);
    // Set before the sheet opens, so the page starts with site steering on and OK really has to
    // deal with the empty list.
    dynamic_cast<CEncoderSingleButton*>(key->GetFunction())->m_wSteeringTypes =
        CEncoderSingleButton::STEER_SITE;
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* site = ShowEncoderPage(sheet, 8140)->ControlAs<QComboBox>(611);
        EXPECT_EQ(site->count(), 1);
        // The placeholder is an ordinary entry, leading spaces included, and it is the current
        // one. OK must not take it for a channel, which the unbound kind below confirms.
        EXPECT_EQ(site->currentText(), QStringLiteral("  Names Not Found."));
        EXPECT_FALSE(site->isEnabled());
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<CEncoderSingleButton*>(key->GetFunction())->m_wSiteBindingKind, BIND_NOT_BOUND);
}

// Adds keys whose custom format has a known number of steps. CustomKey puts the format straight
// into the function's slot, bypassing the pages, so a test can start from states such as no steps
// or empty slots. CustomOf reads the format back and gives null when the key holds another kind.
class CustomFormatPage : public CPagesTest {
protected:
    // A single button key with a custom format of the steps given.
    std::unique_ptr<CKelvoKey> CustomKey(size_t steps) {
        auto key = MakeKey(30);
        auto custom = std::make_unique<CEncoderFormatCustom>();
        for (size_t i = 0; i < steps; ++i) {
            custom->m_toneSteps.push_back(std::make_unique<CEncoderToneStep>());
            // Durations of 100, 200, 300 and so on make each step recognisable by its value and
            // each total predictable.
            custom->m_toneSteps.back()->m_wDuration = static_cast<uint16_t>(100 * (i + 1));
        }
        *CEncoderFormatBasePage::FormatSlotOf(key->GetFunction()) = std::move(custom);
        return key;
    }
    static CEncoderFormatCustom* CustomOf(CKelvoKey& key) {
        return dynamic_cast<CEncoderFormatCustom*>(FormatOfKey(key));
    }
};

TEST_F(CustomFormatPage, ANewFormatHasOneStepOfZeros) {
    auto key = CustomKey(0);
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* page = ShowEncoderPage(sheet, 8167);
        auto* list = page->ControlAs<QTreeWidget>(1097);
        // The format came in with no steps, so this row is one the page added: there is always a
        // step to show and edit.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // The row's text lies in the user role as tab-separated, padded columns: step number,
        // first frequency and level, second frequency and level, duration.
        EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(),
                  QStringLiteral("  1\t   0.00\t 0.00\t   0.00\t 0.00\t   0"));
        // Control 1116 shows the sum of all step durations, and 8057 the number of steps.
        EXPECT_EQ(ShownText(*page, 1116), QStringLiteral("0 ms"));
        EXPECT_EQ(ShownText(*page, 8057), QStringLiteral("1"));
        EXPECT_EQ(ShownText(*page, 8055), QStringLiteral("0"));
    });
    // The step is in the clone only: Cancel leaves the key's format empty.
    EXPECT_TRUE(CustomOf(*key)->m_toneSteps.empty());
}

TEST_F(CustomFormatPage, StepValuesAreClampedWhenLeft) {
    auto key = CustomKey(0);
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* page = ShowEncoderPage(sheet, 8167);
        // Frequencies stop at 3200, text that is no number counts as 0, and levels are held
        // between -35 and 0. A left edit is rewritten with two decimals.
        EnterEncoderValue(*page, 8055, "4000");
        EXPECT_EQ(ShownText(*page, 8055), QStringLiteral("3200.00"));
        EnterEncoderValue(*page, 8056, "abc");
        EXPECT_EQ(ShownText(*page, 8056), QStringLiteral("0.00"));
        EnterEncoderValue(*page, 8014, "-50");
        EXPECT_EQ(ShownText(*page, 8014), QStringLiteral("-35.00"));
        EnterEncoderValue(*page, 8012, "5");
        EXPECT_EQ(ShownText(*page, 8012), QStringLiteral("0.00"));
        // The limit has to apply before the value is narrowed to 16 bits, where 70000 would wrap
        // to 4464 instead of stopping at 60000.
        EnterEncoderValue(*page, 8013, "70000");
        EXPECT_EQ(ShownText(*page, 8013), QStringLiteral("60000"));
        EXPECT_EQ(ShownText(*page, 1116), QStringLiteral("60000 ms"));
        // The fraction is cut off, not rounded, or the edit would show 13.
        EnterEncoderValue(*page, 8013, "12.9");
        EXPECT_EQ(ShownText(*page, 8013), QStringLiteral("12"));
        EXPECT_EQ(page->ControlAs<QTreeWidget>(1097)->topLevelItem(0)->data(0, Qt::UserRole).toString(),
                  QStringLiteral("  1\t3200.00\t 0.00\t   0.00\t-35.00\t  12"));
        // Typed and confirmed without leaving the edit: taken all the same.
        page->ControlAs<QLineEdit>(8056)->setText(QStringLiteral("1500"));
        page->ControlAs<QLineEdit>(8012)->setText(QStringLiteral("-10"));
        sheet.OkButton()->click();
    });
    const CEncoderFormatCustom* custom = CustomOf(*key);
    ASSERT_EQ(custom->m_toneSteps.size(), 1U);
    const CEncoderToneStep& step = *custom->m_toneSteps[0];
    EXPECT_EQ(step.m_fFrequency1, 3200.0F);
    EXPECT_EQ(step.m_fFrequency2, 1500.0F);
    EXPECT_EQ(step.m_fLevel1, -10.0F);
    EXPECT_EQ(step.m_fLevel2, -35.0F);
    EXPECT_EQ(step.m_wDuration, 12);
    // The level of the whole format ends up equal to the step's first level, -10, and not to its
    // second, -35.
    EXPECT_EQ(custom->m_fLevel, -10.0F);
}

TEST_F(CustomFormatPage, StepCountIsKeptFromOneTo23) {
    auto key = CustomKey(1);
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* page = ShowEncoderPage(sheet, 8167);
        auto* list = page->ControlAs<QTreeWidget>(1097);
        EnterEncoderValue(*page, 8057, "30");
        EXPECT_EQ(ShownText(*page, 8057), QStringLiteral("23"));
        EXPECT_EQ(list->topLevelItemCount(), 23);
        EXPECT_EQ(CustomOf(*key)->m_toneSteps.size(), 1U);  // the key's own is untouched
        // Text that is no number keeps the last valid count, unlike in the frequency edits, where
        // it becomes 0. The "0" below is a number and is raised to 1.
        EnterEncoderValue(*page, 8057, "x");
        EXPECT_EQ(ShownText(*page, 8057), QStringLiteral("23"));
        EnterEncoderValue(*page, 8057, "0");
        EXPECT_EQ(ShownText(*page, 8057), QStringLiteral("1"));
        // Lets pending events run before the rows are counted, so that anything queued while the
        // list was being cut is finished.
        QApplication::processEvents();
        EXPECT_EQ(list->topLevelItemCount(), 1);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(CustomOf(*key)->m_toneSteps.size(), 1U);
}

TEST_F(CustomFormatPage, CuttingStepsBelowTheShownOneShowsTheLast) {
    auto key = CustomKey(5);
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* page = dynamic_cast<CFormatCustomPage*>(ShowEncoderPage(sheet, 8167));
        ASSERT_NE(page, nullptr);
        auto* list = page->ControlAs<QTreeWidget>(1097);
        // Five steps of 100 to 500 ms add up to 1500.
        EXPECT_EQ(ShownText(*page, 1116), QStringLiteral("1500 ms"));
        // Changing the current item makes the page load that step into its edits. Index 3 is the
        // fourth step, hence 400.
        list->setCurrentItem(list->topLevelItem(3));
        EXPECT_EQ(page->Selected(), 3);
        EXPECT_EQ(ShownText(*page, 8013), QStringLiteral("400"));
        EnterEncoderValue(*page, 8057, "2");
        QApplication::processEvents();
        // The shown step no longer exists, so the selection moves to the last one left, index 1.
        // Its 200 ms and the total of 100 + 200 must appear together with it.
        EXPECT_EQ(page->Selected(), 1);
        EXPECT_EQ(ShownText(*page, 8013), QStringLiteral("200"));
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(ShownText(*page, 1116), QStringLiteral("300 ms"));
        EXPECT_EQ(ShownText(*page, 8057), QStringLiteral("2"));
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_EQ(CustomOf(*key)->m_toneSteps.size(), 2U);
    // Still 200: the values on show for the removed step must not be written into the one that
    // took its place.
    EXPECT_EQ(CustomOf(*key)->m_toneSteps[1]->m_wDuration, 200);
}

TEST_F(CustomFormatPage, EmptyStepSlotsShowAsZeros) {
    auto key = CustomKey(3);
    // A slot in the vector may hold a null pointer. With the first and last emptied, only the
    // middle step's 200 ms counts towards the total.
    CustomOf(*key)->m_toneSteps[0].reset();
    CustomOf(*key)->m_toneSteps[2].reset();
    Run(*key, [&](CFunctionSheet& sheet) {
        CTablePage* page = ShowEncoderPage(sheet, 8167);
        EXPECT_EQ(ShownText(*page, 1116), QStringLiteral("200 ms"));
        // The selected step is the empty first slot, so entering a duration has to create it. The
        // total becomes 50 + 200, and after OK the slot holds a real step.
        EnterEncoderValue(*page, 8013, "50");
        EXPECT_EQ(ShownText(*page, 1116), QStringLiteral("250 ms"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(CustomOf(*key)->m_toneSteps[0]->m_wDuration, 50);
}
