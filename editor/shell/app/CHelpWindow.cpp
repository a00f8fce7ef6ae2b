/*
 * Shows one built-in page in a text browser and moves about in it by anchors. The browser keeps
 * the history; its signals switch Back and Forward on and off, and Contents is ShowSection with an
 * empty anchor.
 */
#include "editor/shell/app/CHelpWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_browser(new QTextBrowser(this)),
      m_back(new QPushButton(QStringLiteral("< &Back"), this)),
      m_forward(new QPushButton(QStringLiteral("&Forward >"), this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QString::fromLatin1(kCaption));
    // Closing the window deletes it, so it must be made with new, and a plain pointer to it is
    // dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("contents"));
    m_back->setObjectName(QStringLiteral("back"));
    m_forward->setObjectName(QStringLiteral("forward"));
    // Nothing has been visited yet, and the browser's signals below take over from here.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    m_browser->setObjectName(QStringLiteral("helpText"));
    // Links inside the page move within it; nothing leaves the program.
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    connect(contents, &QPushButton::clicked, this, [this] { ShowSection(QString()); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(640, 720);
    m_browser->setSource(QUrl(QString::fromLatin1(kPage)));
}

void CHelpWindow::ShowSection(const QString& anchor) {
    QUrl url(QString::fromLatin1(kPage));
    if (!anchor.isEmpty()) {
        // The anchor becomes the part after "#": "print" gives the page's address ending in
        // "#print", and the browser scrolls there.
        url.setFragment(anchor);
    }
    m_browser->setSource(url);
    if (anchor.isEmpty()) {
        // Set outright, so Contents goes to the top even when the page is already loaded and
        // scrolled down.
        m_browser->verticalScrollBar()->setValue(0);
    }
}
