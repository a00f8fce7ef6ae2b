// vexl-install-probe: does from an installed prefix what the installed
// programs do with the libraries they load at run time. It runs from the
// prefix's bin/ only: its run path is the installed programs' one, so it
// links the installed libraries, never those of the build.
//
//   vexl-install-probe --root DIR page FILE LIBRARY
//       sets up a site information key on a screen, shows the screen and
//       has the key show FILE (in the root's page folder); prints
//       "shown: TITLE" (the page's title as the browser has it) and "web
//       library: PATH" (where the library of file name LIBRARY, the
//       browser form's, was loaded from); or prints "notice: TEXT", what
//       the key says over its face, and exits with 1.
//   vexl-install-probe --root DIR control
//       makes the key button control registered under the root, as the
//       editor does; prints "control made", or the result code and exits
//       with 1.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QRect>
#include <QSignalSpy>
#include <QWidget>

#include "control/host/CControlHost.h"
#include "control/host/CHostedControl.h"
#include "model/FunctionFactory.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CRootFolder.h"
#include "runtime/ui/keys/CBrowserKeyView.h"
#include "widgets/CBrowserFormBase.h"

namespace {

// The browser's deadline for a page, under the sanitizers on a busy machine.
constexpr int kPageWaitMs = 60000;
constexpr uint16_t kSiteInfoType = 154;

int Usage() {
    std::fprintf(stderr, "usage: vexl-install-probe --root DIR page FILE LIBRARY | --root DIR control\n");
    return 2;
}

// Where the mapped file whose name is `name` lies, from the process's maps.
std::string MappedPath(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && line.size() > name.size() &&
            line.compare(line.size() - name.size() - 1, std::string::npos, "/" + name) == 0) {
            return line.substr(slash);
        }
    }
    return {};
}

// The browser inside the form: Qt's web view, read through its properties.
QWidget* WebView(QWidget& form) {
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (std::string_view(child->metaObject()->className()) == "QWebEngineView") {
            return child;
        }
    }
    return nullptr;
}

int ShowPage(const std::string& page, const std::string& library) {
    auto stored = std::make_unique<CKelvoKey>();
    stored->m_wFunctionTypeId = kSiteInfoType;
    stored->SetFunction(CreateFunctionObject(kSiteInfoType));
    stored->m_nAction = 0;
    stored->m_nWidth = 400;
    stored->m_nHeight = 300;
    CBrowserKeyView key(*stored, nullptr);
    QWidget view;
    view.resize(640, 480);
    if (key.Setup(0, &view) != 1) {
        std::printf("the key is not ready\n");
        return 1;
    }
    view.show();
    const QLabel* notice = view.findChild<QLabel*>();
    if (notice != nullptr && !notice->text().isEmpty()) {
        std::printf("notice: %s\n", notice->text().toStdString().c_str());
        return 1;
    }
    CBrowserFormBase* form = key.GetForm();
    if (form == nullptr) {
        std::printf("no form\n");
        return 1;
    }
    QSignalSpy loaded(form, SIGNAL(LoadFinished(bool)));
    if (key.Navigate(page) != 1 || !loaded.wait(kPageWaitMs) || !loaded.first().first().toBool()) {
        std::printf("the page did not load\n");
        return 1;
    }
    QWidget* browser = WebView(*form);
    if (browser == nullptr) {
        std::printf("no browser in the form\n");
        return 1;
    }
    std::printf("shown: %s\n", browser->property("title").toString().toStdString().c_str());
    std::printf("web library: %s\n", MappedPath(library).c_str());
    return 0;
}

int MakeControl() {
    CControlHost host;
    HRESULT result = 0;
    const std::unique_ptr<CHostedControl> control =
        host.Create("LUMOX12.Lumox12Ctrl.1", nullptr, QRect(0, 0, 80, 40), 1, &result);
    if (control == nullptr) {
        std::printf("control not made: 0x%08X\n", static_cast<unsigned>(result));
        return 1;
    }
    std::printf("control made\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CRootFolder::Choose(argc, argv);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--root" && i + 1 < argc) {
            ++i;
        } else {
            words.emplace_back(argv[i]);
        }
    }
    if (words.size() == 3 && words[0] == "page") {
        return ShowPage(words[1], words[2]);
    }
    if (words.size() == 1 && words[0] == "control") {
        return MakeControl();
    }
    return Usage();
}
