#include "widgets/web/CBrowserForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QPushButton>
#include <QWebEngineView>

#include "platform/Log.h"
#include "tests/support/CTempDir.h"
#include "tests/support/web/BrowserTestUtil.h"

namespace {

namespace fs = std::filesystem;

// A page folder, a folder beside it, a blank page and a form on them.
class CBrowserFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_pages);
        fs::create_directories(m_outside);
        m_blank = Write(m_dir / "BlankPage.html", "<p>blank</p>");
        m_form.SetBlankPage(m_blank);
        m_form.SetPageFolder(m_pages);
        m_form.resize(400, 300);
        m_form.OnInitialUpdate();
        m_form.show();
        SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override { SetLogSink({}); }
    static fs::path Write(const fs::path& file, const std::string& html) {
        std::ofstream(file) << html;
        return file;
    }
    QPushButton& Button(int id) { return FormButton(m_form, id); }
    std::optional<bool> Show(const std::string& address) {
        return LoadAfter(m_form, [&] { m_form.Navigate(address); });
    }
    bool Logged(const std::string& text) const {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    CTempDir m_dir;
    fs::path m_pages = m_dir / "pages";
    fs::path m_outside = m_dir / "outside";
    fs::path m_blank;
    CBrowserForm m_form;
    std::vector<std::string> m_log;
};

// Pages over http and https and files inside the page folder are shown;
// every other address shows the blank page and is logged; an empty one
// shows nothing and does not even start the browser.
TEST_F(CBrowserFormTest, AnAddressIsShownOnlyWhereTheRulesAllow) {
    EXPECT_EQ(m_form.Navigate(""), 0);
    EXPECT_EQ(m_form.Browser(), nullptr);
    EXPECT_TRUE(m_form.Location().isEmpty());

    CLoopbackHttpServer server;
    server.Serve("/site.html", "<p>served site</p>");
    const fs::path inside = Write(m_pages / "notes.html", "<p>local notes</p>");
    Write(m_outside / "secret.html", "<p>secret</p>");
    fs::create_symlink(m_outside / "secret.html", m_pages / "link.html");
    // One byte over the bound, sparse so that it costs no disk.
    std::ofstream(m_pages / "big.html") << "<p>";
    fs::resize_file(m_pages / "big.html", 16 * 1024 * 1024 + 1);

    struct Case {
        std::string address;
        QUrl shown;
        std::string text;
    };
    const QUrl blank = FileUrlOf(m_blank);
    const std::vector<Case> cases = {
        {server.Address("/site.html"), server.Url("/site.html"), "served site"},
        {inside.string(), FileUrlOf(inside), "local notes"},
        {FileUrlOf(inside).toString().toStdString(), FileUrlOf(inside), "local notes"},
        {(m_outside / "secret.html").string(), blank, "blank"},
        {FileUrlOf(m_outside / "secret.html").toString().toStdString(), blank, "blank"},
        {(m_pages / "link.html").string(), blank, "blank"},
        {(m_pages / ".." / "outside" / "secret.html").string(), blank, "blank"},
        {(m_pages / "missing.html").string(), blank, "blank"},
        {(m_pages / "big.html").string(), blank, "blank"},
        {"/dev/zero", blank, "blank"},
        {"javascript:document.body.innerText='script'", blank, "blank"},
        {"data:text/html,<p>data</p>", blank, "blank"},
        {"ftp://127.0.0.1/site.html", blank, "blank"},
        {"file://server/share/notes.html", blank, "blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        m_log.clear();
        ASSERT_EQ(Show(c.address), std::optional(true));
        EXPECT_EQ(m_form.Location(), c.shown);
        EXPECT_EQ(PageText(m_form), c.text);
        EXPECT_EQ(Logged("blank page in place of " + c.address), c.shown == blank);
    }
}

// Inside a page the same rules hold: a link out of the page folder leaves
// the page as it is, a picture from outside stays empty, while a link and
// a picture inside the folder work.
TEST_F(CBrowserFormTest, LinksAndPicturesKeepToThePageFolder) {
    // A PNG picture of 7 by 1 pixels, the same outside the folder.
    const std::vector<uint8_t> png = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x37, 0x60, 0xEB, 0x12, 0x00,
        0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x80, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x01, 0xB7, 0x58, 0x73, 0x95, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    for (const fs::path& file : {m_pages / "in.png", m_outside / "out.png"}) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    Write(m_outside / "secret.html", "<p>secret</p>");
    Write(m_pages / "two.html", "<p>two</p>");
    const std::string outside = FileUrlOf(m_outside / "secret.html").toString().toStdString();
    const fs::path page =
        Write(m_pages / "one.html", "<p>one</p><img id=in src=in.png><img id=out src=\"" +
                                        FileUrlOf(m_outside / "out.png").toString().toStdString() +
                                        "\"><a id=away href=\"" + outside +
                                        "\">away</a><a id=next href=two.html>next</a>");
    ASSERT_EQ(Show(page.string()), std::optional(true));
    EXPECT_EQ(RunScript(m_form, "document.getElementById('in').naturalWidth").toInt(), 7);
    EXPECT_EQ(RunScript(m_form, "document.getElementById('out').naturalWidth").toInt(), 0);
    EXPECT_TRUE(Logged("refused " + FileUrlOf(m_outside / "out.png").toDisplayString().toStdString()));

    for (const QString& script :
         {QStringLiteral("document.getElementById('away').click()"),
          QStringLiteral("window.location.href = '%1'").arg(QString::fromStdString(outside))}) {
        SCOPED_TRACE(script.toStdString());
        m_log.clear();
        EXPECT_EQ(LoadAfter(m_form, [&] { RunScript(m_form, script); }), std::optional(false));
        EXPECT_EQ(m_form.Location(), FileUrlOf(page));
        EXPECT_EQ(PageText(m_form), "oneawaynext") << "the page stays as it was";
        EXPECT_TRUE(Logged("refused " + outside));
    }
    EXPECT_EQ(LoadAfter(m_form, [&] { RunScript(m_form, "document.getElementById('next').click()"); }),
              std::optional(true));
    EXPECT_EQ(m_form.Location(), FileUrlOf(m_pages / "two.html"));
}

// A page's script opens no message box over the screen (nobody would
// close it, and the key would wait): alerts are logged, questions get "no".
TEST_F(CBrowserFormTest, APageScriptOpensNoMessageBox) {
    const fs::path page =
        Write(m_pages / "asks.html",
              "<body><script>alert('gate open');"
              "document.body.textContent = confirm('leave?') + ',' + prompt('code?', '4711');"
              "</script></body>");
    ASSERT_EQ(Show(page.string()), std::optional(true));
    EXPECT_EQ(PageText(m_form), "false,null");
    EXPECT_TRUE(Logged("alert from file:///: gate open"));
    EXPECT_TRUE(Logged("question from file:///: leave?"));
    EXPECT_TRUE(Logged("prompt from file:///: code?"));
}

// Started as root with its sandbox on, the web engine would end the whole
// program: the form shows no page instead, says why, and the program goes on.
TEST_F(CBrowserFormTest, AsRootWithTheSandboxOnNoPageIsShown) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: the sandbox starts";
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* name : {"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_DISABLE_SANDBOX"}) {
        saved.emplace_back(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    const fs::path page = Write(m_pages / "page.html", "<p>page</p>");
    EXPECT_EQ(m_form.Navigate(page.string()), 1);
    for (const auto& [name, value] : saved) {
        if (value) {
            qputenv(name, *value);
        }
    }
    EXPECT_EQ(m_form.Browser(), nullptr);
    EXPECT_TRUE(Logged("does not run as root with its sandbox on"));
}

// The browser fills the form above the buttons; with the navigation
// hidden only "Print" stays, at its place on the bottom edge.
TEST_F(CBrowserFormTest, HiddenNavigationLeavesPrintAlongTheBottom) {
    QPushButton& print = Button(CBrowserForm::IDC_PRINT);
    EXPECT_EQ(print.text(), "Print");
    EXPECT_EQ(Button(CBrowserForm::IDC_BACK).text(), "<<<");
    EXPECT_EQ(Button(CBrowserForm::IDC_FORWARD).text(), ">>>");
    EXPECT_EQ(print.geometry().bottom(), 300 - 4 - 1);
    QWidget& area = *m_form.BrowserArea();
    EXPECT_EQ(area.objectName(), "1132");
    EXPECT_EQ(area.geometry().right(), 400 - 4 - 1);
    EXPECT_LT(area.geometry().bottom(), print.geometry().top());
    EXPECT_TRUE(Button(CBrowserForm::IDC_BACK).isVisible());
    m_form.SetHideNavigation(true);
    EXPECT_FALSE(Button(CBrowserForm::IDC_BACK).isVisible());
    EXPECT_FALSE(Button(CBrowserForm::IDC_FORWARD).isVisible());
    EXPECT_TRUE(print.isVisible());
    EXPECT_GT(print.geometry().left(), Button(CBrowserForm::IDC_FORWARD).geometry().right());
}

}  // namespace
