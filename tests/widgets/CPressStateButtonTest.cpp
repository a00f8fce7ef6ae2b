/*
 * Drives a push-to-talk style button and a start-on-show helper through real Qt widgets and
 * compares what their callbacks recorded. The button tests deliver input synchronously, so each
 * expectation can follow its event directly. The helper's test must run the event loop itself
 * before the work can be seen.
 */
#include "widgets/CPressStateButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "widgets/StartWhenShown.h"

namespace {

// `held` is the button state after the event: a press and a drag carry the left button, its
// release carries none. A move names no button as its cause, as Qt expects.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The owner hears the press and the release once each, before the button
// handles them; sliding off the button keeps it held.
TEST(CPressStateButtonTest, HeldFromPressToTheRealRelease) {
    QWidget dialog;
    auto* button = new CPressStateButton("Talk", &dialog);
    button->resize(80, 40);
    std::vector<std::string> heard;
    button->SetOnPress([&](bool pressed) {
        // Noting isDown() inside the callback pins the order: "down" alone means the button was
        // not yet drawn pressed, "up shown down" that it still was.
        heard.push_back(std::string(pressed ? "down" : "up") + (button->isDown() ? " shown down" : ""));
    });
    dialog.show();
    SendMouse(*button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->isDown());
    // At 80 by 40, (300, 300) lies outside. A plain Qt button would report a release and a new
    // press on these crossings, adding entries to `heard`.
    SendMouse(*button, QEvent::MouseMove, {300, 300}, Qt::LeftButton);
    SendMouse(*button, QEvent::MouseMove, {10, 10}, Qt::LeftButton);
    SendMouse(*button, QEvent::MouseMove, {300, 300}, Qt::LeftButton);
    EXPECT_TRUE(button->IsPressed()) << "still held off the button";
    EXPECT_TRUE(button->isDown());
    SendMouse(*button, QEvent::MouseButtonRelease, {300, 300}, Qt::NoButton);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up shown down"}));
}

TEST(CPressStateButtonTest, AButtonHiddenWhileHeldIsReleased) {
    QWidget dialog;
    auto* button = new CPressStateButton("Talk", &dialog);
    std::vector<bool> heard;
    button->SetOnPress([&](bool pressed) { heard.push_back(pressed); });
    dialog.show();
    QTest::mousePress(button, Qt::LeftButton);
    // Hiding the parent hides the button too, and no mouse release ever arrives.
    dialog.hide();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    dialog.show();
    dialog.hide();
    EXPECT_EQ(heard.size(), 2U) << "a button not held hears nothing";
}

// The work starts after each show, from the event loop, never on a hide.
TEST(StartWhenShownTest, WorkStartsOnlyAfterTheDialogIsShown) {
    QWidget dialog;
    int started = 0;
    bool visibleWhenStarted = false;
    StartWhenShown(dialog, [&] {
        ++started;
        visibleWhenStarted = dialog.isVisible();
    });
    dialog.show();
    EXPECT_EQ(started, 0) << "not within the show";
    QApplication::processEvents();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(visibleWhenStarted);
    dialog.hide();
    QApplication::processEvents();
    EXPECT_EQ(started, 1);
}

}  // namespace
