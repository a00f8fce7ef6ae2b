#include "runtime/ui/keys/CBrowserKeyView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QPrinterInfo>
#include <QPushButton>
#include <QWidget>

#include "model/HandlerEvents.h"
#include "model/sysmap/CQelMap.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/e911/CCallNotesDisplayHndlr.h"
#include "runtime/keys/e911/CE911SiteInfoHndlr.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/web/BrowserTestUtil.h"
#include "tools/SampleConfig.h"
#include "widgets/web/CBrowserForm.h"

namespace {

namespace fs = std::filesystem;

// A root with its page folder (the default one) and blank page, and a
// screen of a call notes and a site information key opened on it.
class CBrowserKeyViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root / "PAGES");
        fs::create_directories(m_root / "PROGRAM");
        std::ofstream(m_root / "PROGRAM" / "BlankPage.html") << "<p>blank</p>";
    }
    void OpenScreen() {
        const fs::path screen = m_root / "MAIN.SCN";
        WriteScreen(screen,
                    {KeySpec(156, 10, 10, 400, 300, "notes"), KeySpec(154, 420, 10, 400, 300, "site")});
        ASSERT_TRUE(m_doc.OnOpenDocument(screen, QSize(1024, 768)));
        m_view = std::make_unique<CKelvoNTView>(m_doc);
        m_view->resize(1024, 768);
        m_doc.SetUpKeys(*m_view);
        m_view->show();
        ASSERT_EQ(m_doc.Keys().size(), 2U);
    }
    CRtFunction& Key(int type) {
        for (const auto& key : m_doc.Keys()) {
            if (CKelvoNTDoc::KeyView(*key)->FunctionType() == type) {
                return *key;
            }
        }
        throw std::logic_error("no such key");
    }
    CBrowserForm& Form(int type) {
        return dynamic_cast<CBrowserForm&>(
            *dynamic_cast<CBrowserKeyView&>(*CKelvoNTDoc::KeyView(Key(type))).GetForm());
    }
    // The key's handler told of a page, as the main frame tells it.
    std::optional<bool> Announce(int type, int event, const std::string& page) {
        return LoadAfter(Form(type), [&] { Key(type).GetHandler()->OnNotify(type, event, 1, page.c_str()); });
    }

    CTempDir m_dir;
    fs::path m_root = m_dir / "root";
    CRootFolderGuard m_rootGuard{m_root};
    CKelvoNTDoc m_doc;
    std::unique_ptr<CKelvoNTView> m_view;
};

// A key that is not set up (or not ready) shows nothing: a page asked of
// it is refused with 0. Set up on a screen that is not shown, it makes no
// form (nor loads the web engine) until it has a page to show: an empty
// address or the blank page is none. The form it then makes stands over
// its face, hidden with its screen.
TEST_F(CBrowserKeyViewTest, AKeyMakesItsFormWithItsFirstPage) {
    auto stored = MakeDisplayKey(154, 400, 300);
    CBrowserKeyView key(*stored, nullptr);
    const fs::path page = m_root / "PAGES" / "page.html";
    std::ofstream(page) << "<p>Site</p>";
    EXPECT_EQ(key.Navigate(page.string()), 0);
    EXPECT_EQ(key.GetForm(), nullptr);

    QWidget view;
    ASSERT_EQ(key.Setup(0, &view), 1);
    EXPECT_EQ(key.GetForm(), nullptr);
    EXPECT_EQ(key.Navigate(""), 0);
    EXPECT_EQ(key.Navigate((m_root / "PROGRAM" / "BlankPage.html").string()), 1);
    EXPECT_EQ(key.GetForm(), nullptr);

    EXPECT_EQ(key.Navigate(page.string()), 1);
    auto* form = dynamic_cast<CBrowserForm*>(key.GetForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "9001");
    EXPECT_EQ(form->parentWidget(), &view);
    EXPECT_EQ(form->geometry(), QRect(8, 8, 384, 284));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(LoadAfter(*form, [] {}), std::optional(true));
    EXPECT_EQ(PageText(*form), "Site");
    view.show();
    EXPECT_TRUE(form->isVisible());
}

// A key makes its form when its screen is first shown, with what its
// handler set before: the call notes key shows only "Print", and the blank
// page asked while its screen was hidden shows then.
TEST_F(CBrowserKeyViewTest, AKeyMakesItsFormWhenItsScreenIsShown) {
    auto stored = MakeDisplayKey(156, 400, 300);
    CBrowserKeyView key(*stored, nullptr);
    key.HideNavigationButtons();
    QWidget view;
    view.resize(640, 480);
    ASSERT_EQ(key.Setup(0, &view), 1);
    EXPECT_EQ(key.Navigate((m_root / "PROGRAM" / "BlankPage.html").string()), 1);
    EXPECT_EQ(key.GetForm(), nullptr);

    view.show();
    auto* form = dynamic_cast<CBrowserForm*>(key.GetForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), QRect(8, 8, 384, 284));
    EXPECT_FALSE(FormButton(*form, CBrowserForm::IDC_BACK).isVisible());
    EXPECT_TRUE(FormButton(*form, CBrowserForm::IDC_PRINT).isVisible());
    EXPECT_EQ(LoadAfter(*form, [] {}), std::optional(true));
    EXPECT_EQ(form->Location(), FileUrlOf(m_root / "PROGRAM" / "BlankPage.html"));
}

// The site information key shows the pages the server serves, walks back
// and forward through them, and prints the one shown without asking: into
// a PDF file in the program folder, as no printer is set.
TEST_F(CBrowserKeyViewTest, TheSiteKeyShowsServedPagesWalksThemAndPrintsWithoutAsking) {
    OpenScreen();
    CBrowserForm& form = Form(CE911SiteInfoHndlr::kFunctionType);
    const fs::path printed = m_root / "PROGRAM" / "PrintedPages";
    // Before a page the buttons do nothing.
    for (int id : {CBrowserForm::IDC_BACK, CBrowserForm::IDC_FORWARD, CBrowserForm::IDC_PRINT}) {
        FormButton(form, id).click();
    }
    EXPECT_EQ(form.Browser(), nullptr);
    EXPECT_FALSE(fs::exists(printed));

    CLoopbackHttpServer server;
    server.Serve("/site/1.html", "<h1>Site 12: Water Plant</h1><p>Gate code 4711, enter from Mill Road.</p>");
    server.Serve("/site/2.html", "<h1>Site 14: Depot</h1>");
    ASSERT_EQ(
        Announce(CE911SiteInfoHndlr::kFunctionType, SiteInfoEvent::PageReady, server.Address("/site/1.html")),
        std::optional(true));
    ASSERT_EQ(
        Announce(CE911SiteInfoHndlr::kFunctionType, SiteInfoEvent::PageReady, server.Address("/site/2.html")),
        std::optional(true));
    EXPECT_EQ(form.Location(), server.Url("/site/2.html"));
    EXPECT_EQ(LoadAfter(form, [&] { FormButton(form, CBrowserForm::IDC_BACK).click(); }),
              std::optional(true));
    EXPECT_EQ(form.Location(), server.Url("/site/1.html"));
    EXPECT_EQ(PageText(form), "Site 12: Water PlantGate code 4711, enter from Mill Road.");
    EXPECT_EQ(LoadAfter(form, [&] { FormButton(form, CBrowserForm::IDC_FORWARD).click(); }),
              std::optional(true));
    EXPECT_EQ(form.Location(), server.Url("/site/2.html"));
    EXPECT_EQ(LoadAfter(form, [&] { FormButton(form, CBrowserForm::IDC_BACK).click(); }),
              std::optional(true));

    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "a printer is set here: the page would go to paper";
    }
    QSignalSpy finished(&form, &CBrowserForm::PrintFinished);
    FormButton(form, CBrowserForm::IDC_PRINT).click();
    ASSERT_TRUE(WaitUntil([&finished] { return !finished.isEmpty(); }));
    EXPECT_TRUE(finished.first().first().toBool());
    const fs::path pdf = form.LastPrintFile();
    EXPECT_EQ(pdf.parent_path(), printed);
    const std::optional<std::string> text = PdfText(pdf);
    ASSERT_TRUE(text.has_value()) << pdf;
    EXPECT_NE(text->find("Site 12: Water Plant"), std::string::npos) << *text;
    EXPECT_NE(text->find("Gate code 4711"), std::string::npos) << *text;
}

// The call notes key hides back and forward as its handler starts and
// shows its pages with only "Print"; a file outside the page folder is
// refused, announced or asked of the key directly, and the blank page
// shows in its place.
TEST_F(CBrowserKeyViewTest, TheCallNotesKeyShowsOnlyPrintAndNoFileOutsideThePageFolder) {
    std::ofstream(m_root / "PAGES" / "notes.html") << "<p>Caller reports smoke from the garage.</p>";
    std::ofstream(m_dir / "secret.html") << "<p>secret</p>";
    OpenScreen();
    CBrowserForm& notes = Form(CCallNotesDisplayHndlr::kFunctionType);
    CBrowserForm& site = Form(CE911SiteInfoHndlr::kFunctionType);
    EXPECT_FALSE(FormButton(notes, CBrowserForm::IDC_BACK).isVisible());
    EXPECT_FALSE(FormButton(notes, CBrowserForm::IDC_FORWARD).isVisible());
    EXPECT_TRUE(FormButton(notes, CBrowserForm::IDC_PRINT).isVisible());
    EXPECT_TRUE(FormButton(site, CBrowserForm::IDC_BACK).isVisible());
    EXPECT_TRUE(FormButton(site, CBrowserForm::IDC_PRINT).isVisible());

    ASSERT_EQ(Announce(CCallNotesDisplayHndlr::kFunctionType, CallNotesEvent::PageReady,
                       "c:\\vexl\\pages\\notes.html"),
              std::optional(true));
    EXPECT_EQ(PageText(notes), "Caller reports smoke from the garage.");

    const QUrl blank = FileUrlOf(m_root / "PROGRAM" / "BlankPage.html");
    ASSERT_EQ(Announce(CCallNotesDisplayHndlr::kFunctionType, CallNotesEvent::PageReady,
                       (m_dir / "secret.html").string()),
              std::optional(true));
    EXPECT_EQ(notes.Location(), blank);
    auto& view =
        dynamic_cast<CBrowserKeyView&>(*CKelvoNTDoc::KeyView(Key(CCallNotesDisplayHndlr::kFunctionType)));
    for (const std::string& address :
         {(m_dir / "secret.html").string(), "file://" + (m_dir / "secret.html").string()}) {
        SCOPED_TRACE(address);
        ASSERT_EQ(LoadAfter(notes, [&] { view.Navigate(address); }), std::optional(true));
        EXPECT_EQ(notes.Location(), blank);
        EXPECT_EQ(PageText(notes), "blank");
    }
}

// The sample's E911 screen holds a site information key of E911 group 1:
// the page of the sample's page folder that the server names for a caller
// shows in it, as the position shows it.
TEST(SampleSiteInfoKeyTest, ShowsTheSamplesSitePageWhenTheServerNamesIt) {
    CPositionRuntimeGuard runtime;
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir.Path(), error)) << error;
    CRootFolderGuard rootGuard{dir.Path()};
    CQelMap map;
    ASSERT_TRUE(map.Load(SampleGroupsFolder(dir.Path()) / "QELMAP.DAT"));
    TheCardTable().BuildCardTable(&map);
    CKelvoNTDoc doc;
    const fs::path screen = SampleGroupsFolder(dir.Path()) / std::string(kSampleGroup) /
                            (std::string(kSampleE911Screen) + ".SCN");
    ASSERT_TRUE(doc.OnOpenDocument(screen, QSize(1280, 1024)));
    CKelvoNTView view(doc);
    view.resize(1280, 1024);
    doc.SetUpKeys(view);
    view.show();

    CRtFunction* site = nullptr;
    for (const auto& key : doc.Keys()) {
        if (CKelvoNTDoc::KeyView(*key)->FunctionType() == CE911SiteInfoHndlr::kFunctionType) {
            site = key.get();
        }
    }
    ASSERT_NE(site, nullptr);
    auto* form =
        dynamic_cast<CBrowserForm*>(dynamic_cast<CBrowserKeyView&>(*CKelvoNTDoc::KeyView(*site)).GetForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    const std::string page = "c:\\vexl\\pages\\" + std::string(kSampleSitePage);
    ASSERT_EQ(LoadAfter(*form,
                        [&] {
                            site->GetHandler()->OnNotify(CE911SiteInfoHndlr::kFunctionType,
                                                         SiteInfoEvent::PageReady, 1, page.c_str());
                        }),
              std::optional(true));
    EXPECT_EQ(form->Location(), FileUrlOf(dir.Path() / "pages" / std::string(kSampleSitePage)));
    EXPECT_NE(PageText(*form).find("HELENA DINER, 100 MAIN ST"), std::string::npos) << PageText(*form);
}

}  // namespace
