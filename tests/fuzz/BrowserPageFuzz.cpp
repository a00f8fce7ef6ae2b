// The browser form over any bytes as a page of its page folder: each page
// must load (the form's rules let a file of the folder through, whatever
// it holds, and the engine shows it or goes on where its script leads). The web
// engine runs in this process and its helpers; the engine's flags keep it
// off the network: every remote address goes to a proxy that is not there,
// so a page's remote pictures fail at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/web/WaitUntil.h"
#include "widgets/web/CBrowserForm.h"

namespace {

QApplication* g_application = nullptr;
CBrowserForm* g_form = nullptr;

// How long one page may take to load before the run counts it as hung.
constexpr qint64 kPageLoadMs = 15000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The engine's sandbox refuses to start as root; its background fetches
    // and every remote page go nowhere.
    setenv(
        "QTWEBENGINE_CHROMIUM_FLAGS",
        "--no-sandbox --disable-background-networking --disable-component-update --proxy-server=127.0.0.1:1",
        0);
    g_application = new QApplication(*argc, *argv);  // lives as long as the process
    const auto blank = FuzzScratch().Write("program/BlankPage.html", {});
    FuzzScratch().Write("pages/.keep", {});
    g_form = new CBrowserForm;  // lives as long as the process
    g_form->SetBlankPage(blank);
    g_form->SetPageFolder(FuzzScratch().Root() / "pages");
    g_form->resize(320, 240);
    g_form->OnInitialUpdate();
    g_form->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two names in turn, so that each input is a new page, not a reload.
    static int s_run = 0;
    const std::string name = "pages/page" + std::to_string(s_run++ % 2) + ".html";
    const auto page = FuzzScratch().Write(name, FuzzInput(data, size));
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(page.string()));

    // The page counts as loaded when its load ended other than in failure:
    // it succeeded, or the page's own script went on to another address.
    bool started = false;
    bool ended = false;
    bool failed = false;
    std::string error;
    QWebEnginePage* browser = nullptr;
    QMetaObject::Connection watch;
    const auto follow = [&] {
        browser = g_form->Browser()->page();
        watch = QObject::connect(
            browser, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& info) {
                if (info.url() != url) {
                    return;
                }
                started = started || info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
                if (started && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
                    ended = true;
                    failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
                    error = info.errorString().toStdString();
                }
            });
    };
    if (g_form->Browser() != nullptr) {
        follow();
    }
    if (g_form->Navigate(page.string()) != 1) {
        std::fprintf(stderr, "the form refused its page %s\n", page.c_str());
        std::abort();
    }
    if (browser == nullptr) {
        follow();
    }
    if (!WaitUntil([&] { return ended; }, kPageLoadMs)) {
        std::fprintf(stderr, "the page %s did not load (started: %d)\n", page.c_str(), started ? 1 : 0);
        std::abort();
    }
    if (failed) {
        std::fprintf(stderr, "the page %s failed to load: %s\n", page.c_str(), error.c_str());
        std::abort();
    }
    QObject::disconnect(watch);
    return 0;
}
