#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

// A page shown in a window with "<<<" (back), ">>>" (forward) and "Print"
// along its bottom edge: the site information and call notes keys show
// their pages in one, and so may help pages.
//
// Pages are local files of simple HTML. The form fetches nothing and runs
// no script: an address that is not a local file, or a file that is not
// there, shows the blank page instead (the refusal is logged), and pictures
// come only from local files. It keeps the pages shown for back and forward.
// "Print" prints the page on the system's printer without asking, or into a
// PDF file when one is set.
class CBrowserForm : public QWidget {
public:
    enum { IDD = 183, IDC_BROWSER = 1132, IDC_BACK = 1005, IDC_FORWARD = 1133, IDC_PRINT = 1134 };

    explicit CBrowserForm(QWidget* parent = nullptr);
    ~CBrowserForm() override;

    // Lays the browser and the buttons out over the form; with the
    // navigation hidden "<<<" and ">>>" are hidden ("Print" stays).
    void OnInitialUpdate();
    void SetHideNavigation(bool hide);
    bool IsNavigationHidden() const { return m_hideNavigation; }

    // The page shown for addresses that are not local files; none clears
    // the browser instead.
    void SetBlankPage(const std::filesystem::path& page) { m_blankPage = page; }
    // Shows a page given as a local file path or "file:" URL (the root's
    // "c:\vexl\..." names are mapped). 0 for an empty address, else 1.
    int Navigate(std::string_view address);

    // The buttons: nothing while no page was shown.
    void OnBack();
    void OnForward();
    // True when the page went to the printer.
    bool OnPrint();
    // Prints into this PDF file in place of the system's printer.
    void SetPrintFile(const std::filesystem::path& file) { m_printFile = file; }

    // The page shown; empty before the first.
    QUrl Location() const;
    QTextBrowser* Browser() const { return m_pBrowser; }

    // The local file an address names; none for other addresses.
    static std::optional<std::filesystem::path> LocalFile(std::string_view address);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Show(const QUrl& url);
    void ShowBlank(std::string_view refused);
    void OnLinkClicked(const QUrl& link);

    QTextBrowser* m_pBrowser;
    QPushButton* m_pBack;
    QPushButton* m_pForward;
    QPushButton* m_pPrint;
    bool m_hideNavigation = false;
    std::filesystem::path m_blankPage;
    std::filesystem::path m_printFile;
};
