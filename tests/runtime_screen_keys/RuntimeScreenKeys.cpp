// runtime_screen_keys SCREEN: prints where the position program's screen
// document puts the keys of a screen file, one "left top width height" line
// per key in the file's order; exits 1 when the file does not open, 2 on a
// bad command line. The round-trip test runs it in a process of its own:
// the editor and the position program each have a class CMainFrame, so
// their code cannot share one process.

#include <cstdio>

#include <QApplication>
#include <QRect>
#include <QSize>

#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: runtime_screen_keys SCREEN\n", stderr);
        return 2;
    }
    const QApplication application(argc, argv);
    CKelvoNTDoc document;
    if (!document.OnOpenDocument(argv[1], QSize(1280, 1024))) {
        std::fprintf(stderr, "runtime_screen_keys: cannot open %s\n", argv[1]);
        return 1;
    }
    for (const auto& key : document.Keys()) {
        const QRect rect = CKelvoNTDoc::KeyView(*key)->GetRect();
        std::printf("%d %d %d %d\n", rect.x(), rect.y(), rect.width(), rect.height());
    }
    return 0;
}
