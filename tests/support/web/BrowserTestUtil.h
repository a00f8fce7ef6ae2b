#pragma once

// What the tests of the browser form and the browser keys share: a web
// server on the loopback interface, waits on the browser's own signals,
// and the text of a page (a printed PDF file's text: PdfText).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QHostAddress>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "tests/support/PdfText.h"
#include "tests/support/web/WaitUntil.h"
#include "widgets/web/CBrowserForm.h"

// A deadline for the browser, which starts its helper processes and lays
// pages out on busy machines under the sanitizers.
inline constexpr int kBrowserWaitMs = 60000;

// Serves the pages it is given over HTTP on 127.0.0.1, each with a
// Content-Length, "404" for any other path; keeps the paths asked.
class CLoopbackHttpServer {
public:
    CLoopbackHttpServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
    }
    void Serve(const QString& path, const QByteArray& html) { m_pages[path] = html; }
    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    std::string Address(const QString& path) const { return Url(path).toString().toStdString(); }
    const QStringList& Requests() const { return m_requests; }

private:
    void Accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0) {
                    return;
                }
                const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
                const QString path = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
                m_requests.append(path);
                const auto page = m_pages.find(path);
                const QByteArray body = page != m_pages.end() ? page->second : QByteArray("not here");
                socket->write((page != m_pages.end() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                              QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n") +
                              "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
                request->clear();
            });
        }
    }

    QTcpServer m_server;
    std::map<QString, QByteArray> m_pages;
    QStringList m_requests;
};

// The file: URL the browser shows for a file, its links followed.
inline QUrl FileUrlOf(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(std::filesystem::weakly_canonical(file).string()));
}

// One of the form's buttons, by its control id.
inline QPushButton& FormButton(CBrowserForm& form, int id) {
    return *form.findChild<QPushButton*>(QString::number(id));
}

// Waits for the browser within its deadline.
inline bool WaitUntil(const std::function<bool()>& done) {
    return WaitUntil(done, kBrowserWaitMs);
}

// Runs `act` and waits for the form's next load to finish; whether it did
// and how.
inline std::optional<bool> LoadAfter(CBrowserForm& form, const std::function<void()>& act) {
    QSignalSpy loaded(&form, &CBrowserForm::LoadFinished);
    act();
    if (!WaitUntil([&loaded] { return !loaded.isEmpty(); })) {
        return std::nullopt;
    }
    return loaded.first().first().toBool();
}

// The result of a script run in the page shown.
inline QVariant RunScript(CBrowserForm& form, const QString& script) {
    std::optional<QVariant> result;
    form.Browser()->page()->runJavaScript(script, [&result](const QVariant& value) { result = value; });
    WaitUntil([&result] { return result.has_value(); });
    return result.value_or(QVariant());
}

// The text of the page shown, as the browser has it.
inline std::string PageText(CBrowserForm& form) {
    return RunScript(form, QStringLiteral("document.body ? document.body.textContent : ''"))
        .toString()
        .toStdString();
}
