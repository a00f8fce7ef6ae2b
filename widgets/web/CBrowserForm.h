#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <QUrl>

#include "widgets/CBrowserFormBase.h"
#include "widgets/web/CBrowserRules.h"

class QPrinter;
class QPushButton;
class QWebEngineView;

// A web page shown in a window with "<<<" (back), ">>>" (forward) and
// "Print" along its bottom edge: the site information and call notes keys
// show their pages in one, and so may help pages.
//
// Pages are shown as a web browser shows them, scripts and styles with
// them, within the rules of CBrowserRules: remote pages over http and https,
// local files from the page folder only. An address that is refused, or a
// file that is not there, shows the blank page instead (the refusal is
// logged); a link that is refused leaves the page as it is. The browser
// itself starts with the first page, so a form that never shows one costs
// nothing. "Print" prints the page without asking: on the default printer,
// or, where none is set, into a PDF file in the print folder.
class CBrowserForm : public CBrowserFormBase {
    Q_OBJECT

public:
    enum { IDD = 183, IDC_BROWSER = 1132, IDC_BACK = 1005, IDC_FORWARD = 1133, IDC_PRINT = 1134 };

    explicit CBrowserForm(QWidget* parent = nullptr);
    ~CBrowserForm() override;

    // Lays the browser and the buttons out over the form; with the
    // navigation hidden "<<<" and ">>>" are hidden ("Print" stays).
    void OnInitialUpdate() override;
    void SetHideNavigation(bool hide) override;
    bool IsNavigationHidden() const { return m_hideNavigation; }

    // The page shown for addresses that are refused; none (or a file that
    // is not there) shows an empty page instead.
    void SetBlankPage(const std::filesystem::path& page) override { m_rules.SetBlankPage(page); }
    // The folder local pages are shown from; none: no local page.
    void SetPageFolder(const std::optional<std::filesystem::path>& folder) override {
        m_rules.SetPageFolder(folder);
    }
    // Where "Print" writes a PDF file when no printer is set.
    void SetPrintFolder(const std::filesystem::path& folder) override { m_printFolder = folder; }

    // Shows a page given as an http or https URL, a file path (the root's
    // "c:\vexl\..." names are mapped) or a "file:" URL. 0, and nothing
    // shown, for an empty address; else 1.
    int Navigate(std::string_view address) override;

    // The buttons: nothing while no page was shown.
    void OnBack();
    void OnForward();
    // True when printing started; PrintFinished tells how it ended.
    bool OnPrint();

    // The page shown; empty before the first.
    QUrl Location() const;
    // The area the browser fills (control 1132).
    QWidget* BrowserArea() const { return m_pArea; }
    // The browser; none before the first page.
    QWebEngineView* Browser() const { return m_pView; }
    // The PDF file the last print wrote; empty when it went to a printer.
    const std::filesystem::path& LastPrintFile() const { return m_lastPrintFile; }

Q_SIGNALS:
    // A page (or the blank page) finished loading, or failed to.
    void LoadFinished(bool ok);
    void PrintFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWebEngineView& View();
    void Show(const QUrl& url);
    void ShowBlank(std::string_view refused);
    bool PrintToPdf();
    void EndPrint(bool ok, const std::string& where);

    CBrowserRules m_rules;
    QWidget* m_pArea;
    QWebEngineView* m_pView = nullptr;
    QPushButton* m_pBack;
    QPushButton* m_pForward;
    QPushButton* m_pPrint;
    bool m_hideNavigation = false;
    bool m_printing = false;
    std::unique_ptr<QPrinter> m_printer;
    std::filesystem::path m_printFolder;
    std::filesystem::path m_lastPrintFile;
};

// What a program that loads this library calls to make a form (see
// CBrowserFormBase::Make).
extern "C" CBrowserFormBase* VexlMakeBrowserForm(QWidget* parent);
