#pragma once

#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/CProfile.h"

// Where the main window and its screens go, from the program's profile
// ("kelvont.ini" in the Windows folder) and the screen size:
//
//   [screen] alwaysontop  1 (default): the main window stays on top
//   [zqtrun] halfscreen   1 (default): the window takes only the
//                         "width" x "zqtheight" area at the top left
//   [zqtrun] zqtheight    window height in half-screen mode; missing or 0:
//                         half the screen height
//   [zqtrun] width        window width in half-screen mode; default the
//                         screen width
//
// The profile is read once, when the layout is made: the window makes a new
// layout for every computation (every resize, every screen frame opened), so
// a change to the file is seen at the next one without reading the file for
// every key. Rectangles are Qt rectangles; their right and bottom edges are the
// first column and row outside (x() + width(), y() + height()).
class CMainFrameLayout {
public:
    explicit CMainFrameLayout(const CProfile& profile);

    bool IsAlwaysOnTop() const;
    bool IsHalfScreen() const;
    // The half-screen window size (width, zqtheight) on a screen of this size.
    QSize HalfScreenSize(QSize screen) const;

    // The window when it is created: at 0,0 with the screen's size.
    static QRect CreateRect(QSize screen);
    // The window after a resize: the half-screen area at 0,0 in half-screen
    // mode; nullopt otherwise (the window keeps what it was given).
    std::optional<QRect> ResizedRect(QSize screen) const;

    // The screen area: the client rectangle less the caption bar's height at
    // the top and the bottom status bar's height at the bottom, clipped to
    // 0..width and 0..height, where width and height are the half-screen size
    // in half-screen mode, else the screen size.
    QRect ScreenArea(const QRect& client, int captionHeight, int bottomBarHeight, QSize screen) const;

    // What a screen's child frame asks of the main window when it is created:
    // when the profile file exists and asks for half-screen mode, the main
    // window goes to 0,0 with the half-screen size (and topmost when
    // "alwaysontop" is 1); without the file, or not in half-screen mode,
    // nullopt: the main window gets a resize to the full screen size instead.
    std::optional<QRect> ChildFrameMainRect(QSize screen) const;

private:
    CProfileValues m_values;
};
