#include "widgets/CBrowserForm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include "platform/Log.h"
#include "tests/support/CTempDir.h"

namespace {

namespace fs = std::filesystem;

QUrl UrlOf(const fs::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

// The text pdftotext finds in a PDF file; none when the tool is missing.
std::optional<std::string> PdfText(const fs::path& pdf) {
    const std::string command = "pdftotext -q '" + pdf.string() + "' - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char buffer[512];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, read);
    }
    return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

// A folder of pages and a form on it, its blank page among them.
class CBrowserFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_blank = Page("BlankPage.html", "<html><body></body></html>");
        m_form.SetBlankPage(m_blank);
        m_form.resize(400, 300);
        m_form.OnInitialUpdate();
        SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override { SetLogSink({}); }
    fs::path Page(const std::string& name, const std::string& html) {
        const fs::path file = m_dir.Path() / name;
        std::ofstream(file) << html;
        return file;
    }
    QPushButton& Button(int id) { return *m_form.findChild<QPushButton*>(QString::number(id)); }

    CTempDir m_dir;
    fs::path m_blank;
    CBrowserForm m_form;
    std::vector<std::string> m_log;
};

TEST_F(CBrowserFormTest, PrintPrintsNothingBeforeAPageAndThePageAfter) {
    const fs::path pdf = m_dir.Path() / "out.pdf";
    m_form.SetPrintFile(pdf);
    Button(CBrowserForm::IDC_PRINT).click();
    EXPECT_FALSE(fs::exists(pdf)) << "no page, nothing printed";

    EXPECT_EQ(m_form.Navigate(Page("site.html",
                                   "<html><body><h1>Site 12</h1><p>Main Street gate "
                                   "code 4711</p></body></html>")
                                  .string()),
              1);
    EXPECT_TRUE(m_form.OnPrint());
    ASSERT_TRUE(fs::exists(pdf));
    const std::optional<std::string> text = PdfText(pdf);
    if (!text) {
        GTEST_SKIP() << "no pdftotext";
    }
    EXPECT_NE(text->find("Site 12"), std::string::npos) << *text;
    EXPECT_NE(text->find("gate code 4711"), std::string::npos) << *text;
}

TEST_F(CBrowserFormTest, BackAndForwardWalkThePagesShown) {
    const fs::path one = Page("one.html", "<p>one</p>");
    const fs::path two = Page("two.html", "<p>two</p>");
    Button(CBrowserForm::IDC_BACK).click();
    EXPECT_TRUE(m_form.Location().isEmpty());
    m_form.Navigate(one.string());
    m_form.Navigate("file://" + two.string());
    EXPECT_EQ(m_form.Location(), UrlOf(two));
    Button(CBrowserForm::IDC_BACK).click();
    EXPECT_EQ(m_form.Location(), UrlOf(one));
    EXPECT_EQ(m_form.Browser()->toPlainText(), "one");
    Button(CBrowserForm::IDC_FORWARD).click();
    EXPECT_EQ(m_form.Location(), UrlOf(two));
}

// Only local files are shown: any other address, or a file that is not
// there, shows the blank page and is logged; an empty address is refused.
TEST_F(CBrowserFormTest, WhatIsNoLocalPageShowsTheBlankPage) {
    const fs::path page = Page("page.html", "<p>page</p>");
    EXPECT_EQ(m_form.Navigate(""), 0);
    EXPECT_TRUE(m_form.Location().isEmpty());
    for (const std::string& address : {std::string("http://example.com/x.html"),
                                       std::string("javascript:alert(1)"), std::string("ftp://host/file"),
                                       (m_dir.Path() / "missing.html").string(), std::string("/dev/zero")}) {
        m_form.Navigate(page.string());
        m_log.clear();
        EXPECT_EQ(m_form.Navigate(address), 1) << address;
        EXPECT_EQ(m_form.Location(), UrlOf(m_blank)) << address;
        ASSERT_EQ(m_log.size(), 1U) << address;
        EXPECT_NE(m_log[0].find(address), std::string::npos);
    }
    // A link of a page to the network is not followed either.
    const fs::path linking = Page("link.html", "<a href=\"https://example.com/\">out</a>");
    m_form.Navigate(linking.string());
    emit m_form.Browser()->anchorClicked(QUrl("https://example.com/"));
    EXPECT_EQ(m_form.Location(), UrlOf(m_blank));
}

// A page's pictures come from plain local files only: one naming the
// network or a device that never ends is left out, and the page shows.
TEST_F(CBrowserFormTest, PicturesOfOtherPlacesAreLeftOut) {
    const fs::path page =
        Page("pictures.html", "<p>text</p><img src=\"/dev/zero\"><img src=\"http://example.com/x.png\">");
    m_log.clear();
    m_form.Navigate(page.string());
    m_form.grab();
    EXPECT_EQ(m_form.Location(), UrlOf(page));
    EXPECT_NE(m_form.Browser()->toPlainText().indexOf("text"), -1);
    ASSERT_EQ(m_log.size(), 2U);
    EXPECT_NE(m_log[0].find("/dev/zero"), std::string::npos);
    EXPECT_NE(m_log[1].find("http://example.com/x.png"), std::string::npos);
}

// A link to another page of the same folder is followed.
TEST_F(CBrowserFormTest, LocalLinksAreFollowed) {
    const fs::path two = Page("two.html", "<p>two</p>");
    m_form.Navigate(Page("one.html", "<a href=\"two.html\">two</a>").string());
    emit m_form.Browser()->anchorClicked(QUrl("two.html"));
    EXPECT_EQ(m_form.Location(), UrlOf(two));
}

// The browser fills the form above the buttons; with the navigation
// hidden only "Print" stays, at its place on the bottom edge.
TEST_F(CBrowserFormTest, HiddenNavigationLeavesPrintAlongTheBottom) {
    m_form.show();
    QPushButton& print = Button(CBrowserForm::IDC_PRINT);
    EXPECT_EQ(print.text(), "Print");
    EXPECT_EQ(Button(CBrowserForm::IDC_BACK).text(), "<<<");
    EXPECT_EQ(Button(CBrowserForm::IDC_FORWARD).text(), ">>>");
    EXPECT_EQ(print.geometry().bottom(), 300 - 4 - 1);
    EXPECT_EQ(m_form.Browser()->geometry().right(), 400 - 4 - 1);
    EXPECT_LT(m_form.Browser()->geometry().bottom(), print.geometry().top());
    EXPECT_TRUE(Button(CBrowserForm::IDC_BACK).isVisible());
    m_form.SetHideNavigation(true);
    EXPECT_FALSE(Button(CBrowserForm::IDC_BACK).isVisible());
    EXPECT_FALSE(Button(CBrowserForm::IDC_FORWARD).isVisible());
    EXPECT_TRUE(print.isVisible());
    EXPECT_GT(print.geometry().left(), Button(CBrowserForm::IDC_FORWARD).geometry().right());
}

}  // namespace
