// The ALI settings made in the editor's sheets reach the rack: the
// position's "E911 ALI POS ID" on the Phone page of its sheet, the QTI as
// primary ALI controller and "10 Digit Only" requests in Advanced Setup; a
// position started on that root sends its ALI request to the QTI.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <QComboBox>
#include <QPushButton>

#include "editor/pages/advanced/CAdvancedSetupSheet.h"
#include "editor/pages/cards/CPositionSetupSheet.h"
#include "editor/pages/cards/SystemMapSave.h"
#include "tests/rack/editor/SheetOnRoot.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

constexpr int kPhonePage = 8;
constexpr int kAliSettingsPage = 7;
constexpr int kAliConfigurationPage = 8;

// Advanced Setup on the root's map: the QTI controls the ALI link and
// requests take 10 digits; OK, then the map is saved as the editor does.
void UseQtiForAliInAdvancedSetup(const std::filesystem::path& root, const char* qti) {
    const CRootFolderGuard guard(root);
    const CMessageBox::Scope boxes(MakeScriptedMessageBoxHost());
    CQelMap map;
    ASSERT_TRUE(map.Load(CQelMap::SystemMapPath()));
    CAdvancedSetupSheet sheet(nullptr, nullptr, {});
    sheet.SetWorkMap(&map);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(kAliSettingsPage));
    ChooseInCombo(sheet.GetPage(kAliSettingsPage), 810, qti);
    ASSERT_TRUE(sheet.SetActivePage(kAliConfigurationPage));
    ChooseInCombo(sheet.GetPage(kAliConfigurationPage), 825, "10 Digit Only");
    sheet.OkButton()->click();
    ASSERT_FALSE(sheet.isVisible());
    ASSERT_TRUE(SaveSystemMapTelling(map));
}

TEST(RackEditor, TheAliSettingsOfTheSheetsSendTheRequestToTheQti) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"QTI", kCardTypeQti, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    SetInTheSheet<CPositionSetupSheet>(session.Root(), "POS 1", kPhonePage, 840, "01");
    ASSERT_FALSE(HasFatalFailure());
    UseQtiForAliInAdvancedSetup(session.Root(), "QTI");
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    CChildProcess& asking =
        session.StartProbe(0, {"--status", "on", "--ali", "4065551212"}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(asking, "state 10")) << session.Describe();
    asking.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(asking, "ali requested")) << session.Describe();
    // The 10 digits, the position id "01", "95", the check character and a
    // carriage return, to the QTI.
    EXPECT_TRUE(session.Sent("0:1",
                             "00 05 00 01 5E 50 17 00 00 01 00 01 00 10 34 30 36 35 35 35 31 32 31 32 "
                             "30 31 39 35 32 0D"))
        << session.Describe();
}

}  // namespace
