/*
 * Presses the real buttons of the ALI request dialog by object name and checks the masked display,
 * the digits held and the number Run hands back. The dialog is either built directly or run
 * through a CRunningHost, which drives it from a timer once it is shown. That host notes the
 * dialog's own request first and any message box after it, answering the boxes at once with their
 * default. The request mode and the NPD entries are in the global card table and are set before
 * Run.
 */
#include "runtime/ui/dialogs/CAliRequestDlg.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/CMessageBox.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

// Clicks in the order given; an id may repeat, and an unknown one throws from Control. "1005" to
// "1013" type 1 to 9, "1015" types 0, "1122" takes back the last digit and "1121" takes back all
// of them.
void PressAliKeys(QWidget& dialog, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        QTest::mouseClick(&Control<QPushButton>(dialog, id), Qt::LeftButton);
    }
}

std::string AliDisplay(QWidget& dialog) {
    return Control<QLineEdit>(dialog, "1120").text().toStdString();
}

// The keys 1 to 9 and 0 show (123)456-7890; more digits are refused; "*"
// and "#" do nothing; Backspace and Clear take digits away.
TEST(CAliRequestDlgTest, TheKeypadFillsTheMaskWithTenDigits) {
    CPositionRuntimeGuard runtime;
    CAliRequestDlg dialog(nullptr);
    EXPECT_EQ(AliDisplay(dialog), "(   )   -    ");
    EXPECT_FALSE(Control<QPushButton>(dialog, "1014").isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "1016").isEnabled());
    // Starts with a Backspace on the empty number, which must change nothing: the three digits
    // after it still give 123.
    PressAliKeys(dialog, {"1122", "1005", "1006", "1007"});
    EXPECT_EQ(AliDisplay(dialog), "(123)   -    ");
    PressAliKeys(dialog, {"1008", "1009", "1010", "1011", "1012", "1013", "1015"});
    EXPECT_EQ(AliDisplay(dialog), "(123)456-7890");
    PressAliKeys(dialog, {"1005", "1006"});
    EXPECT_EQ(dialog.GetDigits(), "1234567890");
    PressAliKeys(dialog, {"1122"});
    // The freed place turns blank again, so the mask keeps its 13 characters.
    EXPECT_EQ(AliDisplay(dialog), "(123)456-789 ");
    PressAliKeys(dialog, {"1121"});
    EXPECT_EQ(dialog.GetDigits(), "");
    ExpectNamedControls(dialog);
}

// The last calling number gives its digits only, the last ten.
TEST(CAliRequestDlgTest, TheLastCallingNumberGivesItsLastTenDigits) {
    struct Case {
        const char* number;
        const char* digits;
    };
    // Twelve digits lose their first two: 916125550100 gives 6125550100. Fewer than ten are not
    // filled up, so 5550100 stays as it is.
    for (const Case c :
         {Case{"", ""}, Case{"(612) 555-0100", "6125550100"}, Case{"916125550100", "6125550100"},
          Case{"5550100", "5550100"}, Case{"PRIVATE", ""}}) {
        EXPECT_EQ(CAliRequestDlg::PadDigits(c.number), c.digits) << c.number;
    }
    EXPECT_EQ(CAliRequestDlg::Masked("6125550100"), "(612)555-0100");
}

// OK wants all ten digits and stays open until then; Cancel requests
// nothing.
TEST(CAliRequestDlgTest, OkWantsTenDigitsAndCancelRequestsNothing) {
    CPositionRuntimeGuard runtime;
    // Mode 0 would also demand an NPD digit for the area code, which the last test covers.
    TheCardTable().m_qelInfo.m_nAliRequestMode = 2;
    std::vector<CMessageRequest> asked;
    std::string number = "stale";
    {
        // The first OK comes with only "12" typed and is refused. Its message box returns at once,
        // so the same drive goes on, adds the eight missing digits and presses OK again.
        CRunningHost host([](QWidget& dialog) {
            PressAliKeys(dialog, {"1005", "1006", "1"});
            EXPECT_TRUE(dialog.isVisible());
            PressAliKeys(dialog, {"1007", "1008", "1009", "1010", "1011", "1012", "1013", "1015", "1"});
        });
        // The host is a local variable, so the shared pointer gets a deleter that does nothing.
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        EXPECT_EQ(CAliRequestDlg::Run(number, nullptr), IDOK);
        // Copied out because the host ends with this block.
        asked = host.m_asked;
    }
    EXPECT_EQ(number, "1234567890");
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].dialogId, 176);
    EXPECT_EQ(asked[1].text, "Please enter a complete 10 digit phone number");

    CRunningHost host([](QWidget& dialog) { PressAliKeys(dialog, {"1005", "2"}); });
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    // The number still holds 1234567890 from the run above; Cancel must empty it, even with a
    // digit typed.
    EXPECT_EQ(CAliRequestDlg::Run(number, nullptr), IDCANCEL);
    EXPECT_EQ(number, "");
}

// In the "7 Digit Only" mode an area code without an NPD digit is refused
// and the dialog stays; with one it is accepted.
TEST(CAliRequestDlgTest, SevenDigitModeWantsAnNpdDigitForTheAreaCode) {
    CPositionRuntimeGuard runtime;
    CQelInfo& system = TheCardTable().m_qelInfo;
    system.m_nAliRequestMode = 0;
    // Leaves area code 123 without a match until the drive fills the entry in.
    system.m_strNpd.at(3).clear();
    std::vector<CMessageRequest> asked;
    std::string number;
    {
        CRunningHost host([&system](QWidget& dialog) {
            PressAliKeys(dialog, {"1005", "1006", "1007", "1008", "1009", "1010", "1011", "1012", "1013",
                                  "1015", "1"});
            EXPECT_TRUE(dialog.isVisible());
            // Filled in while the dialog is open: the next OK must look at the table again and
            // accept the same ten digits.
            system.m_strNpd.at(3) = "123";
            PressAliKeys(dialog, {"1"});
        });
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        EXPECT_EQ(CAliRequestDlg::Run(number, nullptr), IDOK);
        asked = host.m_asked;
    }
    // The table is global, and a failing ASSERT below would leave the test before a later reset.
    system.m_strNpd.at(3).clear();
    system.m_nAliRequestMode = 2;
    EXPECT_EQ(number, "1234567890");
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].text,
              "Cannot request ALI data for this number because there is no NPD digit programmed for this "
              "area code");
}

}  // namespace
