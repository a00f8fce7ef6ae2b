#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class CBrowserRules;

// The page of the browser form: it follows a link, a redirect or a script's
// change of address only where the form's rules allow it (the page shown
// stays otherwise), and loads pictures, style sheets and scripts only from
// where the rules allow. Refusals are logged. A page's script opens no
// message box over the operator's screen: its alerts are logged, its
// questions answered "no".
class CBrowserPage : public QWebEnginePage {
public:
    // The rules belong to the form and outlive the page.
    CBrowserPage(const CBrowserRules& rules, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value,
                          QString* result) override;

private:
    class CRequestFilter : public QWebEngineUrlRequestInterceptor {
    public:
        CRequestFilter(const CBrowserRules& rules, QObject* parent)
            : QWebEngineUrlRequestInterceptor(parent), m_rules(rules) {}
        void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    private:
        const CBrowserRules& m_rules;
    };

    const CBrowserRules& m_rules;
};
