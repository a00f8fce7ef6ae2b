/*
 * Feeds the function sheets damaged, oversized or incomplete data and checks that they still open,
 * list what they can and close. A test plants its data first, as files in the GROUPS folder under
 * the fixture's root or directly in a key's function and the EFJ table. It then makes a key by its
 * type number and hands Run a callback that works the open sheet.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CEFJUIDDirectCall.h"
#include "model/functions/CPhoneBook.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialCADMacro.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class HostileFamilyPages : public CPagesTest {
protected:
    // The folder has to exist before a test writes to it, because std::ofstream does not create
    // missing directories.
    HostileFamilyPages() { std::filesystem::create_directories(m_root / "GROUPS"); }
    // Binary mode writes the bytes exactly as given, zeros included, with no line-end translation.
    // The file is closed when the function returns, so its content is complete before a sheet
    // opens.
    void WriteBytes(const char* name, const std::string& bytes) {
        std::ofstream file(m_root / "GROUPS" / name, std::ios::binary);
        file << bytes;
    }
};

}  // namespace

TEST_F(HostileFamilyPages, AFullBookOfLongNamesOpens) {
    CPhoneBook book(0);
    // The same name goes in every time, so the row count below also shows that equal entries are
    // not merged, and the 300 characters must come back uncut.
    const std::string name(300, 'N');
    for (size_t i = 0; i < CPhoneBook::kMaxEntries; ++i) {
        book.AddEntry(name, "5", "", "");
    }
    ASSERT_TRUE(book.Save());
    auto key = MakeKey(74);
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* list = Control<QTreeWidget>(ActivePage(sheet), 1159);
        EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(CPhoneBook::kMaxEntries));
        EXPECT_EQ(list->topLevelItem(0)->text(0).size(), 300);
        sheet.OkButton()->click();
    });
}

TEST_F(HostileFamilyPages, DamagedFilesLeaveTheListsEmpty) {
    // The explicit lengths matter: built from the literal alone, each string would end at its
    // first zero byte and hold a single byte.
    WriteBytes("AliDefs.dat", std::string("\x01\x00\x00\x00\xff\x01\x00\x00\x05\x00", 10));
    WriteBytes("phnbk0.dat", std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8));
    for (const int type : {129, 74}) {
        auto key = MakeKey(type);
        Run(*key, [](CFunctionSheet& sheet) { sheet.OkButton()->click(); });
    }
    // Type 129 is opened a second time, after OK has already closed it once on the damaged file,
    // and its list must still have no rows.
    auto key = MakeKey(129);
    Run(*key, [&](CFunctionSheet& sheet) {
        EXPECT_EQ(Control<QTreeWidget>(ActivePage(sheet), 1240)->topLevelItemCount(), 0);
    });
}

TEST_F(HostileFamilyPages, BrokenTranslationsAndHugeDatabasesOpenAndClose) {
    auto key = MakeKey(51);
    auto* cad = dynamic_cast<CSerialCADInterface*>(key->GetFunction());
    // Three kinds of entry: a null pointer, a macro given no function, and a macro with a function
    // and a 600-character text. Each must get its own row, hence the count of 3 below.
    cad->m_translations.push_back(nullptr);
    cad->m_translations.push_back(std::make_unique<CSerialCADMacro>());
    auto odd = std::make_unique<CSerialCADMacro>();
    odd->m_strReceived = std::string(600, 'x');
    odd->m_pFunction = CreateFunction(47);
    cad->m_translations.push_back(std::move(odd));
    Run(*key, [&](CFunctionSheet& sheet) {
        // A failed ASSERT inside the callback leaves only the callback, not the test.
        ASSERT_TRUE(sheet.SetActivePage(2));
        QWidget* page = sheet.GetActivePage();
        auto* list = Control<QTreeWidget>(page, 1085);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // Rows without a function open no sheet.
        for (int row = 0; row < 2; ++row) {
            list->clearSelection();
            list->topLevelItem(row)->setSelected(true);
            emit list->itemDoubleClicked(list->topLevelItem(row), 0);
        }
        // Rows without a function cannot be deleted; the last one can.
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        Control<QPushButton>(page, 1155)->click();
        EXPECT_EQ(list->topLevelItemCount(), 3);
        sheet.OkButton()->click();
    });
    m_efj.m_dwDatabaseWord = 0xFFFFFFFF;
    for (uint16_t id = 1; id <= 8162; ++id) {
        auto unit = std::make_unique<CEFJ_UIDEntry>();
        unit->m_strName = std::string(300, static_cast<char>('A' + id % 26));
        m_efj.m_units[id] = std::move(unit);
    }
    auto unitKey = MakeKey(98);
    // The units filled above end at id 8162, so 0xFFFF (65535) names none of them.
    dynamic_cast<CEFJUIDDirectCall*>(unitKey->GetFunction())->m_wUID = 0xFFFF;
    Run(*unitKey, [](CFunctionSheet& sheet) { sheet.CancelButton()->click(); });
    auto groupKey = MakeKey(94);
    Run(*groupKey, [&](CFunctionSheet& sheet) {
        // At most 64 assignable groups are offered.
        EXPECT_EQ(Control<QComboBox>(ActivePage(sheet), 1184)->count(), 64);
        sheet.CancelButton()->click();
    });
}
