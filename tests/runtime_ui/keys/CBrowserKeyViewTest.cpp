/*
 * Checks the key view that hosts a browser form, first alone and then on an opened screen. A key
 * makes its form in Setup, under the widget passed there, and only then can Navigate load a page.
 * On a screen the document creates the keys, SetUpKeys sets them up on the view, and the function
 * type decides which buttons of the form stay visible.
 */
#include "runtime/ui/keys/CBrowserKeyView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>

#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "widgets/CBrowserForm.h"

namespace {

namespace fs = std::filesystem;

class CBrowserKeyViewTest : public ::testing::Test {
protected:
    CTempDir m_root;
    // Declared after m_root because its initializer reads the path; members are destroyed in
    // reverse order, so the guard also goes before the folder.
    CRootFolderGuard m_rootGuard{m_root.Path()};
};

// A key that is not set up (or not ready) has no form: a page asked of it
// is refused with 0, and setting it up later still works.
TEST_F(CBrowserKeyViewTest, AKeyWithoutItsFormShowsNothing) {
    auto stored = MakeDisplayKey(154, 400, 300);
    CBrowserKeyView key(*stored, nullptr);
    const fs::path page = m_root.Path() / "page.html";
    // The temporary stream closes at the end of this statement, so the page is complete on disk
    // before Navigate is called.
    std::ofstream(page) << "<p>Site</p>";
    EXPECT_EQ(key.Navigate(page.string()), 0);
    EXPECT_EQ(key.GetForm(), nullptr);

    QWidget view;
    ASSERT_EQ(key.Setup(0, &view), 1);
    CBrowserForm* form = key.GetForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "9001");
    EXPECT_EQ(form->parentWidget(), &view);
    // The form fills the key less 8 pixels on each side: 400 - 16 = 384 and 300 - 16 = 284.
    EXPECT_EQ(form->geometry(), QRect(8, 8, 384, 284));
    EXPECT_EQ(key.Navigate(page.string()), 1);
    EXPECT_EQ(form->Browser()->toPlainText(), "Site");
}

// The call notes display hides back and forward as its handler starts:
// opened on a screen, its form shows only "Print".
TEST_F(CBrowserKeyViewTest, TheCallNotesKeyShowsOnlyPrint) {
    const fs::path screen = m_root.Path() / "MAIN.SCN";
    WriteScreen(screen, {KeySpec(156, 10, 10, 400, 300, "notes"), KeySpec(154, 420, 10, 400, 300, "site")});
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(screen, QSize(1024, 768)));
    CKelvoNTView view(doc);
    view.resize(1024, 768);
    doc.SetUpKeys(view);
    // Qt reports a child as visible only when its ancestors are shown too, so without this call
    // the checks for visible buttons would fail.
    view.show();
    ASSERT_EQ(doc.Keys().size(), 2U);
    const auto formOf = [&doc](int type) -> CBrowserForm* {
        for (const auto& key : doc.Keys()) {
            // Keys whose view is not a browser view give null from the cast and are passed over;
            // the first one with the wanted function type wins.
            if (auto* view = dynamic_cast<CBrowserKeyView*>(CKelvoNTDoc::KeyView(*key));
                view != nullptr && view->FunctionType() == type) {
                return view->GetForm();
            }
        }
        return nullptr;
    };
    const auto visible = [](CBrowserForm* form, int id) {
        // Each button carries its numeric control id as its object name, which is how it is found
        // here.
        return form->findChild<QPushButton*>(QString::number(id))->isVisible();
    };
    CBrowserForm* notes = formOf(156);
    CBrowserForm* site = formOf(154);
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(site, nullptr);
    EXPECT_FALSE(visible(notes, CBrowserForm::IDC_BACK));
    EXPECT_FALSE(visible(notes, CBrowserForm::IDC_FORWARD));
    EXPECT_TRUE(visible(notes, CBrowserForm::IDC_PRINT));
    EXPECT_TRUE(visible(site, CBrowserForm::IDC_BACK));
    EXPECT_TRUE(visible(site, CBrowserForm::IDC_PRINT));
}

}  // namespace
