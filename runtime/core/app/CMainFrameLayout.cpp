/*
 * Computes the main window and screen area rectangles from profile values read once in the
 * constructor. The half-screen switch decides which limit applies, and an empty optional tells the
 * caller that no half-screen rectangle is imposed.
 */
#include "runtime/core/app/CMainFrameLayout.h"

#include <algorithm>

namespace {
constexpr const char* kSectionScreen = "screen";
constexpr const char* kSectionZqt = "zqtrun";
}  // namespace

CMainFrameLayout::CMainFrameLayout(const CProfile& profile) : m_values(profile.ReadValues()) {}

bool CMainFrameLayout::IsAlwaysOnTop() const {
    return m_values.GetInt(kSectionScreen, "alwaysontop", 1) == 1;
}

bool CMainFrameLayout::IsHalfScreen() const {
    return m_values.GetInt(kSectionZqt, "halfscreen", 1) == 1;
}

QSize CMainFrameLayout::HalfScreenSize(QSize screen) const {
    const int halfHeight = screen.height() / 2;
    int height = m_values.GetInt(kSectionZqt, "zqtheight", halfHeight);
    // A stored 0 counts as missing for the height only; a stored width is used as it is.
    if (height == 0) {
        height = halfHeight;
    }
    const int width = m_values.GetInt(kSectionZqt, "width", screen.width());
    return {width, height};
}

QRect CMainFrameLayout::CreateRect(QSize screen) {
    return {QPoint(0, 0), screen};
}

std::optional<QRect> CMainFrameLayout::ResizedRect(QSize screen) const {
    if (!IsHalfScreen()) {
        return std::nullopt;
    }
    return QRect(QPoint(0, 0), HalfScreenSize(screen));
}

QRect CMainFrameLayout::ScreenArea(const QRect& client, int captionHeight, int bottomBarHeight,
                                   QSize screen) const {
    const QSize limit = IsHalfScreen() ? HalfScreenSize(screen) : screen;
    // std::clamp needs an upper bound not below the lower one, hence the max with 0 for a negative
    // configured size.
    const int left = std::clamp(client.x(), 0, std::max(limit.width(), 0));
    const int right = std::clamp(client.x() + client.width(), 0, std::max(limit.width(), 0));
    const int top = std::clamp(client.y() + captionHeight, 0, std::max(limit.height(), 0));
    // Client 1920x1080 at 0,0, caption 40, bottom bar 30, limit 1920x540: top is 40, bottom is
    // 1050 cut to 540, so the height is 500.
    const int bottom =
        std::clamp(client.y() + client.height() - bottomBarHeight, 0, std::max(limit.height(), 0));
    return {QPoint(left, top), QSize(right - left, bottom - top)};
}

std::optional<QRect> CMainFrameLayout::ChildFrameMainRect(QSize screen) const {
    // Must come first: the defaults alone would select half-screen mode.
    if (!m_values.Exists()) {
        return std::nullopt;
    }
    return ResizedRect(screen);
}
