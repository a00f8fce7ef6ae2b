#include "widgets/CTextBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace {

// A source as X11 hands it over once the program that copied has ended:
// data without any format. With `text`, one holding that text.
std::unique_ptr<QMimeData> Source(const char* text) {
    auto source = std::make_unique<QMimeData>();
    if (text != nullptr) {
        source->setText(QString::fromLatin1(text));
    }
    return source;
}

struct SRoad {
    const char* name;
    std::function<void(CTextBox& box, std::unique_ptr<QMimeData> source)> paste;
};

const std::vector<SRoad>& Roads() {
    static const std::vector<SRoad> roads{
        {"the Paste key",
         [](CTextBox& box, std::unique_ptr<QMimeData> source) {
             // The clipboard takes the source over.
             QGuiApplication::clipboard()->setMimeData(source.release());
             QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
         }},
        {"a drop",
         [](CTextBox& box, std::unique_ptr<QMimeData> source) {
             QWidget* viewport = box.viewport();
             const QPoint at(viewport->width() - 2, viewport->height() - 2);
             QDragEnterEvent enter(at, Qt::CopyAction, source.get(), Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &enter);
             QDragMoveEvent move(at, Qt::CopyAction, source.get(), Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &move);
             QDropEvent drop(at, Qt::CopyAction, source.get(), Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &drop);
         }},
    };
    return roads;
}

// A source without formats goes in by no road, and leaves the box as it
// was; one with text goes in by every road.
TEST(CTextBoxTest, TakesASourceOnlyWhenItHoldsData) {
    for (const SRoad& road : Roads()) {
        SCOPED_TRACE(road.name);
        CTextBox box;
        box.setPlainText(QStringLiteral("North"));
        box.resize(200, 80);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.moveCursor(QTextCursor::End);

        road.paste(box, Source(nullptr));
        EXPECT_EQ(box.toPlainText().toStdString(), "North");
        EXPECT_FALSE(box.document()->isUndoAvailable());

        road.paste(box, Source(" station"));
        EXPECT_EQ(box.toPlainText().toStdString(), "North station");
    }
    QGuiApplication::clipboard()->clear();
}

}  // namespace
