// The main() of a test executable that shows widgets: one QApplication for
// the whole process, offscreen unless the environment chooses a platform,
// whole-number scaling, the C locale and the Fusion style with a fixed
// palette, so that no desktop setting changes a pixel.
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
