/*
 * Holds the web engine to the form's rules at two points. The engine asks acceptNavigationRequest
 * before a page or frame changes its address, and hands its requests, pictures and scripts
 * included, to the nested filter. Both refer to the one CBrowserRules object the form owns, so a
 * changed page folder counts from the next check on.
 */
#include "widgets/web/CBrowserPage.h"

#include <string>

#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "platform/Log.h"
#include "widgets/web/CBrowserRules.h"

namespace {

void LogRefusedLoad(const QUrl& url) {
    // Cut to 300 characters, as an address can be very long; toDisplayString leaves out a
    // password.
    LogLine("Browser: refused " + url.toDisplayString().left(300).toStdString());
}

void LogPageDialog(const char* kind, const QUrl& origin, const QString& message) {
    LogLine(std::string("Browser: not shown, a page's ") + kind + " from " +
            origin.toDisplayString().left(300).toStdString() + ": " + message.left(300).toStdString());
}

}  // namespace

CBrowserPage::CBrowserPage(const CBrowserRules& rules, QObject* parent)
    : QWebEnginePage(parent), m_rules(rules) {
    // The engine does not take ownership of the filter; as a child of the page it is deleted with
    // it.
    setUrlRequestInterceptor(new CRequestFilter(rules, this));
    // A page opens no windows and plays nothing on its own.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool /*isMainFrame*/) {
    if (m_rules.AllowsNavigation(url)) {
        return true;
    }
    LogRefusedLoad(url);
    return false;
}

void CBrowserPage::javaScriptAlert(const QUrl& origin, const QString& message) {
    LogPageDialog("alert", origin, message);
}

bool CBrowserPage::javaScriptConfirm(const QUrl& origin, const QString& message) {
    LogPageDialog("question", origin, message);
    return false;
}

bool CBrowserPage::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& /*value*/,
                                    QString* /*result*/) {
    LogPageDialog("prompt", origin, message);
    // False means cancelled, so the result is left unset and the script gets null.
    return false;
}

void CBrowserPage::CRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    // A frame's document is held to the narrower rule: a "data:" URL passes as a picture but is
    // blocked as a frame.
    const bool frame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                       info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    if (frame ? m_rules.AllowsNavigation(url) : m_rules.AllowsResource(url)) {
        return;
    }
    LogRefusedLoad(url);
    info.block(true);
}
