#include "editor/shell/app/CKelvowinProgram.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>

#include "editor/shell/app/CEditorMessageBoxHost.h"
#include "editor/shell/app/CEditorOptions.h"
#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CommandIds.h"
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
    if (!app.InitInstance(options.noTimer, options.commandLine)) {
        return 1;
    }
    // SIGTERM and SIGINT take the framework's exit command, which asks to
    // save every changed screen first. The bridge is in place before the
    // start line is written, so whoever waits for that line may signal at once.
    CSignalBridge bridge([&app](int signal) {
        LogLine(std::string("kelvowin: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, exiting");
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
        app.Frame().PostCommand(kCmdAppExit);
    });
    LogLine("kelvowin: started on " + root.string());
    return QApplication::exec();
}
