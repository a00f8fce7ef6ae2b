#include "widgets/CBrowserFormBase.h"

#include <system_error>
#include <utility>

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "platform/Log.h"
#include "platform/ModulePath.h"

// The application's OpenGL share context, which Qt keeps for the modules
// that draw through contexts of their own (exported by Qt Gui, as its
// modules declare it).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

// The web engine draws through OpenGL contexts it shares with one the
// application holds, and checks as it loads that there is one. A program
// that links the engine has it made as its application starts, at the cost
// of an OpenGL context in every program; here it is made just before the
// engine loads. Where OpenGL is missing the context is not valid and the
// engine draws without it. It lives as long as the application.
void ShareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext() != nullptr || QCoreApplication::instance() == nullptr) {
        return;
    }
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

}  // namespace

CBrowserFormBase::~CBrowserFormBase() = default;

std::filesystem::path CBrowserFormBase::LibraryPath() {
    const std::filesystem::path self =
        ModulePathOf(reinterpret_cast<const void*>(&CBrowserFormBase::LibraryPath));
    return self.parent_path() / VEXL_BROWSER_LIBRARY_NAME;
}

CBrowserFormBase* CBrowserFormBase::Make(QWidget* parent, std::string* problem) {
    const std::filesystem::path path = LibraryPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        LogLine("Browser: no page can be shown, the web library " + path.string() + " is missing");
        if (problem != nullptr) {
            *problem = "No page can be shown: the web library " + path.string() + " is missing.";
        }
        return nullptr;
    }
    ShareOpenGLContexts();
    // Loaded once and kept to the end: the web engine cannot be unloaded.
    QLibrary library(QString::fromStdString(path.string()));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using MakeForm = CBrowserFormBase* (*)(QWidget*);
    const auto make = reinterpret_cast<MakeForm>(library.resolve(kMakeSymbol));
    if (make == nullptr) {
        LogLine("Browser: no page can be shown, the web library " + path.string() + " does not load (" +
                library.errorString().toStdString() + ")");
        if (problem != nullptr) {
            *problem = "No page can be shown: the web library " + path.string() + " does not load.";
        }
        return nullptr;
    }
    // Said once, with the first form: where the engine came from.
    static bool loadedSaid = false;
    if (!std::exchange(loadedSaid, true)) {
        LogLine("Browser: the web library " + path.string() + " is loaded");
    }
    return make(parent);
}
