// runtime_screen_keys SCREEN [PNG]: prints where the position program's
// screen document puts the keys of a screen file, one "left top width
// height kind" line per key in the file's order (kind "button" for a key
// drawn as a plain button, "own" for a view that draws a face of its own:
// lists, texts, channel cells and the like), and with PNG also writes the
// screen as the position's view draws it (1280 x 1024); exits 1 when the
// file does not open or the picture cannot be written, 2 on a bad command
// line.
// runtime_screen_keys --rows SCREEN: sets the screen's keys up as the
// position does and prints each list key's rows, a line "list left top"
// and then one line "row " + its cells joined by '|' per row; so a test
// sees what the position lists from the files the editor wrote (the root
// folder is $VEXL_ROOT's).
// The round-trip test runs it in a process of its own:
// the editor and the position program each have a class CMainFrame, so
// their code cannot share one process.

#include <cstdio>
#include <string>
#include <string_view>
#include <typeinfo>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include "runtime/ui/keys/CReportListKey.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"

namespace {

int PrintListRows(const char* screen) {
    CKelvoNTDoc document;
    if (!document.OnOpenDocument(screen, QSize(1280, 1024))) {
        std::fprintf(stderr, "runtime_screen_keys: cannot open %s\n", screen);
        return 1;
    }
    CKelvoNTView view(document);
    view.resize(1280, 1024);
    document.SetUpKeys(view);
    for (const auto& key : document.Keys()) {
        const auto* list = dynamic_cast<const CReportListKey*>(CKelvoNTDoc::KeyView(*key));
        if (list == nullptr) {
            continue;
        }
        std::printf("list %d %d\n", list->GetRect().x(), list->GetRect().y());
        const int columns = static_cast<int>(list->ColumnTitles().size());
        for (int row = 0; row < list->RowCount(); ++row) {
            std::string line = "row ";
            for (int column = 0; column < columns; ++column) {
                line += (column > 0 ? "|" : "") + list->CellText(row, column);
            }
            std::printf("%s\n", line.c_str());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--rows") {
        const QApplication application(argc, argv);
        return PrintListRows(argv[2]);
    }
    if (argc != 2 && argc != 3) {
        std::fputs("usage: runtime_screen_keys SCREEN [PNG] | --rows SCREEN\n", stderr);
        return 2;
    }
    const QApplication application(argc, argv);
    CKelvoNTDoc document;
    if (!document.OnOpenDocument(argv[1], QSize(1280, 1024))) {
        std::fprintf(stderr, "runtime_screen_keys: cannot open %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        CKelvoNTView view(document);
        view.resize(1280, 1024);
        document.SetUpKeys(view);
        if (!view.grab().toImage().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "runtime_screen_keys: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    for (const auto& key : document.Keys()) {
        const CScreenKey* view = CKelvoNTDoc::KeyView(*key);
        const QRect rect = view->GetRect();
        const bool button = typeid(*view) == typeid(CScreenKey);
        std::printf("%d %d %d %d %s\n", rect.x(), rect.y(), rect.width(), rect.height(),
                    button ? "button" : "own");
    }
    return 0;
}
