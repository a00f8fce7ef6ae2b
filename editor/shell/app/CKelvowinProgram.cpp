#include "editor/shell/app/CKelvowinProgram.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "editor/shell/app/CEditorMessageBoxHost.h"
#include "editor/shell/app/CEditorOptions.h"
#include "editor/shell/app/CKelvowinApp.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "widgets/CSignalBridge.h"

namespace fs = std::filesystem;

int CKelvowinProgram::Main(int argc, char** argv) {
    const CEditorOptions options = CEditorOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> status =
            CCommandLine::Answer(options.action, options.error, "kelvowin", CEditorOptions::Usage())) {
        return *status;
    }
    std::error_code ec;
    fs::path root = options.root.empty() ? CRootFolder::Get() : options.root;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "kelvowin: the root folder %s cannot be read\n", root.string().c_str());
        return CEditorOptions::kUnreadableRoot;
    }
    root = fs::absolute(root, ec);
    CRootFolder::Set(root);

    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvowin"));
    std::setlocale(LC_NUMERIC, "C");
    CMessageBox::Scope messages(std::make_shared<CEditorMessageBoxHost>());
    CKelvowinApp app;
    // SIGTERM and SIGINT end the editor without a question, since whoever
    // sends them (a service manager, a shutdown) kills a program that does
    // not end: every screen with unsaved changes is kept in a recovery copy
    // beside its file, and every event loop ends, a dialog's too (it answers
    // as its Cancel would). The bridge is in place before the start-up,
    // which may show a message, and so before the start line is written:
    // whoever waits for that line may signal at once.
    std::optional<int> ended;
    CSignalBridge bridge([&app, &ended](int signal) {
        if (ended) {
            return;
        }
        LogLine(std::string("kelvowin: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, exiting");
        ended = app.KeepUnsavedScreens() ? 0 : 1;
        QCoreApplication::exit(*ended);
    });
    if (!app.InitInstance(options.noTimer, options.commandLine)) {
        return 1;
    }
    if (ended) {
        return *ended;
    }
    LogLine("kelvowin: started on " + root.string());
    return QApplication::exec();
}
