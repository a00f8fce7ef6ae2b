// What the E911, telephone and serial pages keep in lists (TDD messages,
// call queue columns, ring mute line groups, serial translations with the
// functions they run) reaches the screen file and reads back the same.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CCallQueueColumnDlg.h"
#include "editor/pages/function/CTddMessageEditDlg.h"
#include "model/CColumnDef.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/functions/CChannelPatch.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CE911TddMessageList.h"
#include "model/functions/CPhoneRingMute.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialCADMacro.h"
#include "model/screens/CScreenFile.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

using FamilyPagesToScreenFile = CPagesTest;

// Returns a reference into the file, valid as long as the file is. When the function has another
// class, the failure is recorded and a default object is returned, so the remaining checks still
// run without a null pointer.
template <class F>
const F& FunctionOf(const CScreenFile& file, size_t key) {
    const auto* function = dynamic_cast<const F*>(file.Keys().at(key)->GetFunction());
    EXPECT_NE(function, nullptr) << key;
    static const F none;
    return function != nullptr ? *function : none;
}

}  // namespace

TEST_F(FamilyPagesToScreenFile, ListsSetOnThePagesReadBackFromTheScreenFile) {
    // Created first because the screen file is written into this directory at the end.
    std::filesystem::create_directories(m_root.Path() / "GROUPS");
    CE911AliTextDefs layout;
    auto street = std::make_unique<CE911AliField>();
    street->m_strFieldName = "Street";
    street->m_nStart = 1;
    street->m_nLength = 20;
    // Differs from the field's position in the list, so the test can tell which of the two a
    // column stores.
    street->m_nFieldNumber = 5;
    layout.SetField(std::move(street));
    // Saved before the call queue page opens, so that its column dialog has a field to offer.
    ASSERT_EQ(layout.Save(), 1);
    AddCard("TEL1", kCardTypeTrTel, 0, 1);
    // Gives the telephone card a line group, which the ring mute page then lists as its first row.
    dynamic_cast<CTrcTelInfo*>(m_map.m_qelInfo.LookupCard("TEL1"))->m_strPhoneLineGroup = "DISPATCH";

    auto tdd = MakeKey(147);
    Run(*tdd, [](CFunctionSheet& sheet) {
        // The lambda handles the dialog that the button opens. It has to accept it before the
        // sheet's OK, or the message would not be in the list that OK stores.
        PressWithDialog<CTddMessageEditDlg>(ActivePage(sheet), 1160, [](CTddMessageEditDlg& dialog) {
            Control<QLineEdit>(&dialog, 1231)->setText(QStringLiteral("PLEASE HOLD"));
            dialog.accept();
        });
        sheet.OkButton()->click();
    });
    auto queue = MakeKey(129);
    Run(*queue, [](CFunctionSheet& sheet) {
        PressWithDialog<CCallQueueColumnDlg>(ActivePage(sheet), 1160, [](CCallQueueColumnDlg& dialog) {
            Control<QLineEdit>(&dialog, 1243)->setText(QStringLiteral("ROAD"));
            // Entry 0 is the "Street" field saved above.
            Control<QComboBox>(&dialog, 1245)->setCurrentIndex(0);
            dialog.accept();
        });
        sheet.OkButton()->click();
    });
    auto ringMute = MakeKey(152);
    Run(*ringMute, [](CFunctionSheet& sheet) {
        Control<QTreeWidget>(ActivePage(sheet), 1249)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        sheet.OkButton()->click();
    });
    auto cad = MakeKey(51);
    Run(*cad, [](CFunctionSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        QWidget* page = sheet.GetActivePage();
        Control<QLineEdit>(page, 1088)->setText(QStringLiteral("UNIT 5"));
        auto* functions = Control<QComboBox>(page, 1087);
        // The function must be chosen before the button is pressed, since it decides which pages
        // the inner sheet shows.
        functions->setCurrentIndex(functions->findText(QStringLiteral("Channel Patch")));
        // Here the dialog is itself a function sheet. The inner OK hands the patch group to the
        // translation's function, and only the outer OK stores the whole on the key.
        PressWithDialog<CFunctionSheet>(page, 1157, [](CFunctionSheet& inner) {
            ActivePage(inner)->ControlAs<QLineEdit>(1076)->setText(QStringLiteral("7"));
            inner.OkButton()->click();
        });
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(TakeMessages().empty());

    const std::filesystem::path file = m_root.Path() / "GROUPS" / "LISTS.SCN";
    CScreenFile written;
    // The order fixes the indexes used for reading back: 0 messages, 1 call queue, 2 ring mute, 3
    // serial interface.
    for (auto* key : {&tdd, &queue, &ringMute, &cad}) {
        // The file takes ownership, so the four local keys are empty from here on and all checks
        // go through the file read back.
        written.AddKey(std::move(*key));
    }
    ASSERT_TRUE(written.SaveFile(file));
    CScreenFile read;
    ASSERT_TRUE(read.LoadFile(file));
    // An ASSERT, since the checks below index the keys up to 3.
    ASSERT_EQ(read.Keys().size(), 4U);

    EXPECT_EQ(FunctionOf<CE911TddMessageList>(read, 0).m_messages, std::vector<std::string>{"PLEASE HOLD"});
    const auto& columns = FunctionOf<CE911CallQueueDisplay>(read, 1).m_columns;
    ASSERT_EQ(columns.size(), 1U);
    EXPECT_EQ(columns[0]->m_strLabel, "ROAD");
    // The column keeps the field's number, 5, and not the index 0 that was picked in the dialog.
    EXPECT_EQ(columns[0]->m_nAliField, 5);
    EXPECT_EQ(FunctionOf<CPhoneRingMute>(read, 2).m_lineGroups, std::vector<std::string>{"DISPATCH"});
    const auto& translations = FunctionOf<CSerialCADInterface>(read, 3).m_translations;
    ASSERT_EQ(translations.size(), 1U);
    EXPECT_EQ(translations[0]->m_strReceived, "UNIT 5");
    // The translation owns a function of its own, nested inside the key's function. The cast shows
    // that its class came back from the file as well as its values.
    const auto* patch = dynamic_cast<const CChannelPatch*>(translations[0]->m_pFunction.get());
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->m_wPatchGroup, 7);
}
