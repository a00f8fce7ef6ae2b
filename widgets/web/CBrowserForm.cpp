/*
 * Shows web pages in a form with back, forward and print buttons, laid out in dialog units.
 * Navigate checks an address against m_rules and loads either its URL or a blank page through
 * Show, and View makes the web view at the first load. Printing runs asynchronously, to the
 * default printer or, without one, to a PDF file. Both ways set m_printing, which bars a second
 * print, and end in EndPrint, which clears it and emits PrintFinished.
 */
#include "widgets/web/CBrowserForm.h"

#include <iterator>
#include <span>
#include <string>
#include <system_error>

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "widgets/CDialogUnits.h"
#include "widgets/web/CBrowserPage.h"

namespace {

// The form's template, in dialog units of "MS Sans Serif" 8.
constexpr int kBrowserFontPoints = 8;
constexpr int kBrowserX = 5;
constexpr int kBrowserY = 5;
constexpr int kBrowserButtonHeight = 14;
// The order counts: the constructor and resizeEvent match these rows by index to Back, Forward and
// Print.
constexpr struct {
    int id;
    const char* text;
    int x;
    int width;
} kBrowserButtons[] = {
    {CBrowserForm::IDC_BACK, "<<<", 0, 30},
    {CBrowserForm::IDC_FORWARD, ">>>", 35, 30},
    {CBrowserForm::IDC_PRINT, "Print", 70, 50},
};

// toDisplayString leaves out a password in the URL, and the cut at 300 characters keeps the log
// line short.
std::string Shown(const QUrl& url) {
    return url.toDisplayString().left(300).toStdString();
}

// The web engine's sandbox ends the whole program when the engine starts
// as root, unless the sandbox is turned off (the variable, or the flag on
// the engine's or the program's command line).
bool SandboxWouldEndTheProgram() {
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        return false;
    }
    const QString flag = QStringLiteral("--no-sandbox");
    // The flag must be a whole word between spaces: --no-sandbox=1 would not match.
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(flag) &&
           !QCoreApplication::arguments().contains(flag);
}

}  // namespace

CBrowserForm::CBrowserForm(QWidget* parent) : CBrowserFormBase(parent) {
    setObjectName(QString::number(IDD));
    // The form covers what lies under it, between its controls too.
    setAutoFillBackground(true);
    const CDialogUnits units(kBrowserFontPoints);
    setFont(units.Font());
    m_pArea = new QWidget(this);
    m_pArea->setObjectName(QString::number(IDC_BROWSER));
    auto* layout = new QVBoxLayout(m_pArea);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* buttons[std::size(kBrowserButtons)] = {};
    for (size_t i = 0; i < std::size(kBrowserButtons); ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(kBrowserButtons[i].text), this);
        buttons[i]->setObjectName(QString::number(kBrowserButtons[i].id));
        buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_pBack = buttons[0];
    m_pForward = buttons[1];
    m_pPrint = buttons[2];
    connect(m_pBack, &QPushButton::clicked, this, &CBrowserForm::OnBack);
    connect(m_pForward, &QPushButton::clicked, this, &CBrowserForm::OnForward);
    connect(m_pPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
    resize(units.Size(125, 80));
}

// m_pView sits inside m_pArea, which QWidget's destructor would delete only after the members,
// m_printer among them, were gone.
CBrowserForm::~CBrowserForm() {
    // The browser goes first: a print it still runs uses the printer.
    delete m_pView;
}

void CBrowserForm::OnInitialUpdate() {
    // Lays out the controls without a real resize; the null event makes resizeEvent skip the base
    // class.
    resizeEvent(nullptr);
    SetHideNavigation(m_hideNavigation);
}

// The places are kept: Print does not move when the other two are hidden.
void CBrowserForm::SetHideNavigation(bool hide) {
    m_hideNavigation = hide;
    m_pBack->setVisible(!hide);
    m_pForward->setVisible(!hide);
}

void CBrowserForm::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) {
        QWidget::resizeEvent(event);
    }
    const CDialogUnits units(kBrowserFontPoints);
    const QRect client = rect();
    // Example: with a height of 300 and buttons 23 high, a is 277, the buttons take rows 273 to
    // 295 and the area ends at row 268. QRect's two-point form includes its last row and column,
    // hence the extra -1.
    const int buttonHeight = units.Size(0, kBrowserButtonHeight).height();
    // a: where a button as high as "<<<" would stand on the bottom edge.
    const int a = client.height() - buttonHeight;
    const QRect origin = units.Rect(kBrowserX, kBrowserY, 0, 0);
    m_pArea->setGeometry(
        QRect(QPoint(origin.left(), origin.top()), QPoint(client.width() - 4 - 1, a - 8 - 1)));
    QPushButton* buttons[std::size(kBrowserButtons)] = {m_pBack, m_pForward, m_pPrint};
    for (size_t i = 0; i < std::size(kBrowserButtons); ++i) {
        const QRect placed =
            units.Rect(kBrowserButtons[i].x, 0, kBrowserButtons[i].width, kBrowserButtonHeight);
        buttons[i]->setGeometry(placed.left(), a - 4, placed.width(), client.height() - 4 - (a - 4));
    }
}

QWebEngineView& CBrowserForm::View() {
    if (m_pView == nullptr) {
        m_pView = new QWebEngineView(m_pArea);
        m_pView->setPage(new CBrowserPage(m_rules, m_pView));
        m_pView->setContextMenuPolicy(Qt::NoContextMenu);
        m_pArea->layout()->addWidget(m_pView);
        connect(m_pView, &QWebEngineView::loadFinished, this, &CBrowserForm::LoadFinished);
        // The printer route ends here; the name is copied before EndPrint destroys the printer.
        connect(m_pView, &QWebEngineView::printFinished, this, [this](bool ok) {
            EndPrint(ok, m_printer != nullptr ? m_printer->printerName().toStdString() : std::string());
        });
    }
    return *m_pView;
}

// Answers 0 for an empty address alone; 1 means the address was handled, even if the blank page
// took its place or no page could be shown.
int CBrowserForm::Navigate(std::string_view address) {
    if (address.empty()) {
        return 0;
    }
    if (const std::optional<QUrl> url = m_rules.UrlOf(address)) {
        Show(*url);
    } else {
        ShowBlank(address);
    }
    return 1;
}

void CBrowserForm::Show(const QUrl& url) {
    // Asked only before the view exists, since making it starts the engine.
    if (m_pView == nullptr && SandboxWouldEndTheProgram()) {
        LogLine(
            "Browser: no page is shown: the web engine does not run as root with its sandbox on "
            "(QTWEBENGINE_DISABLE_SANDBOX=1 turns it off); not shown " +
            Shown(url));
        return;
    }
    View().load(url);
}

void CBrowserForm::ShowBlank(std::string_view refused) {
    LogLine("Browser: showing the blank page in place of " + std::string(refused.substr(0, 300)));
    const QUrl blank = m_rules.BlankPage();
    Show(blank.isEmpty() ? QUrl(QStringLiteral("about:blank")) : blank);
}

QUrl CBrowserForm::Location() const {
    return m_pView != nullptr ? m_pView->url() : QUrl();
}

void CBrowserForm::OnBack() {
    // An empty location covers a missing view as well, so m_pView can be used after the test.
    if (!Location().isEmpty()) {
        m_pView->back();
    }
}

void CBrowserForm::OnForward() {
    if (!Location().isEmpty()) {
        m_pView->forward();
    }
}

bool CBrowserForm::OnPrint() {
    if (Location().isEmpty() || m_printing) {
        return false;
    }
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        return PrintToPdf();
    }
    m_printing = true;
    m_lastPrintFile.clear();
    // Kept in a member because print returns at once and goes on using the printer until
    // printFinished.
    m_printer = std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
    m_pView->print(m_printer.get());
    return true;
}

bool CBrowserForm::PrintToPdf() {
    if (m_printFolder.empty()) {
        LogLine("Browser: no printer and no print folder to print " + Shown(Location()));
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(m_printFolder, error);
    // The milliseconds keep two prints of the same second apart.
    const std::string name =
        "page-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")).toStdString() +
        ".pdf";
    const std::filesystem::path file = m_printFolder / name;
    // The paper of the system's locale, as a printer would have it.
    const QPageLayout layout = QPrinter(QPrinter::HighResolution).pageLayout();
    m_printing = true;
    // The callback may run after the form is gone, so it holds a pointer that turns null then,
    // instead of this.
    QPointer<CBrowserForm> self(this);
    m_pView->page()->printToPdf(
        [self, file](const QByteArray& pdf) {
            if (self == nullptr) {
                return;
            }
            const auto* bytes = reinterpret_cast<const uint8_t*>(pdf.constData());
            // An empty result is how the engine reports a failed print.
            const bool ok =
                !pdf.isEmpty() && SaveFileAtomically(file, std::span(bytes, static_cast<size_t>(pdf.size())));
            self->m_lastPrintFile = ok ? file : std::filesystem::path();
            self->EndPrint(ok, file.string());
        },
        layout);
    return true;
}

void CBrowserForm::EndPrint(bool ok, const std::string& where) {
    // Cleared before the signal, so a slot of PrintFinished can start the next print.
    m_printing = false;
    m_printer.reset();
    LogLine(std::string(ok ? "Browser: printed " : "Browser: could not print ") + Shown(Location()) + " to " +
            where);
    Q_EMIT PrintFinished(ok);
}

// The caller gets the form through its base class, and owns it if parent is null.
CBrowserFormBase* VexlMakeBrowserForm(QWidget* parent) {
    return new CBrowserForm(parent);
}
