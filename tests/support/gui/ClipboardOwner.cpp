// Holds a text on the X11 clipboard until it is ended, as the program a
// user copied from does: "vexl-clipboard-owner TEXT". It says
// "owning the clipboard" once the text is there.
#include <cstdio>

#include <QClipboard>
#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QString text = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("copied");
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    std::printf("owning the clipboard\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
