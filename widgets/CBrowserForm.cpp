/*
 * Shows local pages in a text browser above a row of buttons. An address enters at Navigate,
 * becomes a path in LocalFile and is checked to be a regular file of limited size; then Show loads
 * it, or ShowBlank steps in. Clicked links return through OnLinkClicked to the same check, except
 * for places on the current page, and what a page pulls in itself passes
 * CLocalBrowser::loadResource. The browser's own source is the record of the current page, which
 * Location reads and the buttons test.
 */
#include "widgets/CBrowserForm.h"

#include <cstdint>
#include <string>
#include <system_error>

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>

#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "widgets/CDialogUnits.h"

namespace {

// The form's template, in dialog units of "MS Sans Serif" 8.
constexpr int kFontPoints = 8;
constexpr int kBrowserX = 5;
constexpr int kBrowserY = 5;
constexpr int kButtonHeight = 14;
// Row order matters: the constructor and resizeEvent pair rows with buttons by index. At 8 points
// "Print", x 70 and width 50, comes to 105 and 75 pixels.
constexpr struct {
    int id;
    const char* text;
    int x;
    int width;
} kButtons[] = {
    {CBrowserForm::IDC_BACK, "<<<", 0, 30},
    {CBrowserForm::IDC_FORWARD, ">>>", 35, 30},
    {CBrowserForm::IDC_PRINT, "Print", 70, 50},
};

// The largest file a page, style sheet or picture is read from.
constexpr std::uintmax_t kMaxResourceBytes = 16 * 1024 * 1024;

// A browser that reads nothing but plain local files of a sane size: pages,
// style sheets and pictures of any other address (the network, a device
// that never ends) stay empty.
class CLocalBrowser : public QTextBrowser {
public:
    explicit CLocalBrowser(QWidget* parent) : QTextBrowser(parent) {}

    QVariant loadResource(int type, const QUrl& name) override {
        // Relative names of pictures and style sheets are taken from the current page's address;
        // an absolute name comes out of resolved unchanged.
        const QUrl url = source().isValid() ? source().resolved(name) : name;
        const std::filesystem::path file = url.toLocalFile().toStdString();
        std::error_code error;
        if (!url.isLocalFile() || !std::filesystem::is_regular_file(file, error) ||
            std::filesystem::file_size(file, error) > kMaxResourceBytes || error) {
            LogLine("Browser: not loaded, not a local file: " + url.toString().toStdString());
            // Empty, not null: a null answer would have the document read
            // the file itself.
            return QVariant(QByteArray());
        }
        return QTextBrowser::loadResource(type, url);
    }
};

bool StartsWithScheme(std::string_view address) {
    const size_t colon = address.find(':');
    // "c:\..." is a drive, not a scheme.
    return colon != std::string_view::npos && colon > 1;
}

}  // namespace

CBrowserForm::CBrowserForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(IDD));
    // The form covers what lies under it, between its controls too.
    setAutoFillBackground(true);
    const CDialogUnits units(kFontPoints);
    setFont(units.Font());
    m_pBrowser = new CLocalBrowser(this);
    m_pBrowser->setObjectName(QString::number(IDC_BROWSER));
    // The browser must not follow links itself: a click then only raises anchorClicked, and
    // OnLinkClicked sends the target through Navigate's checks.
    m_pBrowser->setOpenLinks(false);
    m_pBrowser->setOpenExternalLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, &CBrowserForm::OnLinkClicked);
    QPushButton* buttons[3] = {};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(kButtons[i].text), this);
        buttons[i]->setObjectName(QString::number(kButtons[i].id));
        // A click on a button leaves the keyboard focus where it was.
        buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_pBack = buttons[0];
    m_pForward = buttons[1];
    m_pPrint = buttons[2];
    connect(m_pBack, &QPushButton::clicked, this, &CBrowserForm::OnBack);
    connect(m_pForward, &QPushButton::clicked, this, &CBrowserForm::OnForward);
    connect(m_pPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
    const QSize size = units.Size(125, 80);
    resize(size);
}

CBrowserForm::~CBrowserForm() = default;

void CBrowserForm::OnInitialUpdate() {
    // The null event asks for the layout alone; resizeEvent then skips the base class, which
    // expects a real event.
    resizeEvent(nullptr);
    SetHideNavigation(m_hideNavigation);
}

void CBrowserForm::SetHideNavigation(bool hide) {
    m_hideNavigation = hide;
    m_pBack->setVisible(!hide);
    m_pForward->setVisible(!hide);
}

void CBrowserForm::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) {
        QWidget::resizeEvent(event);
    }
    const CDialogUnits units(kFontPoints);
    const QRect client = rect();
    const int buttonHeight = units.Size(0, kButtonHeight).height();
    // a: where a button as high as "<<<" would stand on the bottom edge.
    const int a = client.height() - buttonHeight;
    const QRect origin = units.Rect(kBrowserX, kBrowserY, 0, 0);
    // The second point is the last pixel inside, hence the extra -1. In the initial form of 187 by
    // 130 pixels a button is 22 high and a is 108, so the browser spans x 7 to 182 and y 8 to 99,
    // with 4 pixels free on its right and above the buttons.
    m_pBrowser->setGeometry(
        QRect(QPoint(origin.left(), origin.top()), QPoint(client.width() - 4 - 1, a - 8 - 1)));
    QPushButton* buttons[3] = {m_pBack, m_pForward, m_pPrint};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const QRect placed = units.Rect(kButtons[i].x, 0, kButtons[i].width, kButtonHeight);
        // The height works out to that of one button, moved up 4 pixels from the bottom edge: with
        // a at 108 the buttons cover y 104 to 125 of 130.
        buttons[i]->setGeometry(placed.left(), a - 4, placed.width(), client.height() - 4 - (a - 4));
    }
}

std::optional<std::filesystem::path> CBrowserForm::LocalFile(std::string_view address) {
    if (address.empty()) {
        return std::nullopt;
    }
    if (address.starts_with("file:")) {
        const QUrl url(QString::fromStdString(std::string(address)));
        if (!url.isLocalFile()) {
            return std::nullopt;
        }
        return std::filesystem::path(url.toLocalFile().toStdString());
    }
    if (address.front() == '/') {
        return std::filesystem::path(address);
    }
    if (StartsWithScheme(address)) {
        return std::nullopt;
    }
    return CRootFolder::Map(address);
}

int CBrowserForm::Navigate(std::string_view address) {
    if (address.empty()) {
        return 0;
    }
    const std::optional<std::filesystem::path> file = LocalFile(address);
    std::error_code error;
    // The size is asked only of a regular file. If that fails, file_size reports the largest
    // possible value and sets error, so the page is refused as well.
    if (!file || !std::filesystem::is_regular_file(*file, error) ||
        std::filesystem::file_size(*file, error) > kMaxResourceBytes || error) {
        ShowBlank(address);
        // A refused address also returns 1, so the result does not tell whether the page asked for
        // is on display.
        return 1;
    }
    Show(QUrl::fromLocalFile(QString::fromStdString(file->string())));
    return 1;
}

void CBrowserForm::Show(const QUrl& url) {
    // Naming the type has the file read as HTML whatever its suffix; otherwise the browser would
    // guess from the name.
    m_pBrowser->setSource(url, QTextDocument::HtmlResource);
}

void CBrowserForm::ShowBlank(std::string_view refused) {
    LogLine("Browser: showing the blank page in place of " + std::string(refused));
    std::error_code error;
    if (!m_blankPage.empty() && std::filesystem::is_regular_file(m_blankPage, error)) {
        // Goes straight to Show, since Navigate would come back here without end if the blank page
        // itself were refused, for instance for its size.
        Show(QUrl::fromLocalFile(QString::fromStdString(m_blankPage.string())));
    } else {
        m_pBrowser->clear();
    }
}

void CBrowserForm::OnLinkClicked(const QUrl& link) {
    const QUrl url = Location().resolved(link);
    // A link such as "#part2" differs from the current address only in its fragment. Navigate
    // works on a bare path and would lose the fragment, so the browser is given the full URL.
    if (url.isLocalFile() &&
        url.adjusted(QUrl::RemoveFragment) == Location().adjusted(QUrl::RemoveFragment)) {
        // A place on the same page.
        m_pBrowser->setSource(url);
        return;
    }
    // A local link goes on as a path from "/", which LocalFile takes as it stands; a web link
    // keeps its scheme and so ends at the blank page.
    Navigate(url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString());
}

QUrl CBrowserForm::Location() const {
    return m_pBrowser->source();
}

void CBrowserForm::OnBack() {
    if (!Location().isEmpty()) {
        m_pBrowser->backward();
    }
}

void CBrowserForm::OnForward() {
    if (!Location().isEmpty()) {
        m_pBrowser->forward();
    }
}

bool CBrowserForm::OnPrint() {
    if (Location().isEmpty()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The print file is looked at first, so that printing to PDF works on a system without a
    // printer.
    if (!m_printFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(m_printFile.string()));
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        LogLine("Browser: no printer to print " + Location().toString().toStdString());
        return false;
    }
    m_pBrowser->document()->print(&printer);
    return true;
}
