/*
 * Shows a saved report as plain text in a top-level window. Open reads and converts the file
 * before it creates anything, so a failed read leaves no window behind. The constructor then
 * builds the note, the text and the Close button, and Qt deletes the window when it is closed.
 */
#include "editor/shell/reports/CReportWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Cp1252.h"
#include "platform/FileSystem.h"
#include "widgets/CTextBox.h"

CReportWindow* CReportWindow::Open(QWidget* parent, const std::filesystem::path& report,
                                   const std::string& note) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(report, bytes)) {
        return nullptr;
    }
    // The file's bytes are taken as code page 1252, while QString expects UTF-8.
    const QString text = QString::fromStdString(Cp1252ToUtf8(std::string(bytes.begin(), bytes.end())));
    auto* window = new CReportWindow(parent, report, text, note);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Qt::Window makes it a window of its own although it has a parent, which still destroys it along
// with itself.
CReportWindow::CReportWindow(QWidget* parent, const std::filesystem::path& report, const QString& text,
                             const std::string& note)
    : QWidget(parent, Qt::Window), m_note(new QLabel(this)), m_text(new CTextBox(this)) {
    setObjectName(QStringLiteral("reportWindow"));
    // Closing frees the window, so a pointer from Open must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(report.filename().string()) + QStringLiteral(" - Report"));
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->setText(QString::fromStdString(Cp1252ToUtf8(note)));
    m_text->setObjectName(QStringLiteral("reportText"));
    m_text->setReadOnly(true);
    // Wrapped lines would break the columns that the fixed-pitch font keeps aligned.
    m_text->setLineWrapMode(CTextBox::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(text);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    // The stretch of 1 gives the text the extra height when the window grows.
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(760, 600);
}
