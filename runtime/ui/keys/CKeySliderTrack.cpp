/*
 * Converts between a slider's position in percent and the pixel coordinate of its thumb, and keeps
 * the thumb's shapes in step with that coordinate. ComputeThumbGeometry must run first, since
 * MoveThumbTo only shifts the shapes it built. The two conversions store the position but leave
 * the thumb where it is; the caller passes the coordinate they return to MoveThumbTo.
 */
#include "runtime/ui/keys/CKeySliderTrack.h"

#include <algorithm>

namespace {

// A thumb is at most this deep along the slider axis; its centre lies this
// far inside the face at either end of the track.
constexpr int kThumbDepth = 14;
constexpr int kThumbWidth = 18;
// The 2 pixel margin plus half the thumb's depth: 2 + 7 = 9.
constexpr int kTrackInset = 9;

template <size_t N>
void MoveAlong(std::array<CPoint, N>& points, bool vertical, int d) {
    for (CPoint& p : points) {
        (vertical ? p.y : p.x) += d;
    }
}

}  // namespace

// A face of 118 pixels gives a track of 100; one shorter than 18 gives a negative length, which
// both conversions handle.
int CKeySliderTrack::TrackLength() const {
    return (IsVertical() ? m_face.Height() : m_face.Width()) - 2 * kTrackInset;
}

void CKeySliderTrack::ComputeThumbGeometry() {
    const CRect& f = m_face;
    CRect t = f.Deflated(2);
    if (IsVertical()) {
        if (t.top < t.bottom - kThumbDepth) {
            t.top = t.bottom - kThumbDepth;
        }
        if (t.Width() > kThumbWidth) {
            // Trims both sides equally; an odd surplus leaves one pixel more, so a width of 25
            // becomes 19.
            const int d = (t.Width() - kThumbWidth) / 2;
            t.left += d;
            t.right -= d;
        }
        m_thumbCoord = f.bottom - kTrackInset;
    } else {
        if (t.right > t.left + kThumbDepth) {
            t.right = t.left + kThumbDepth;
        }
        if (t.Height() > kThumbWidth) {
            const int d = (t.Height() - kThumbWidth) / 2;
            t.top += d;
            t.bottom -= d;
        }
        m_thumbCoord = f.left + kTrackInset;
    }
    m_thumb = t;
    const int l = t.left;
    const int tp = t.top;
    const int r = t.right;
    const int b = t.bottom;
    m_thumbLight = {{{l, b}, {l, tp}, {r, tp}, {r - 2, tp + 2}, {l + 2, tp + 2}, {l + 2, b - 2}}};
    m_thumbDark = {{{l - 1, b}, {r, b}, {r, tp - 1}, {r - 2, tp + 1}, {r - 2, b - 2}, {l + 1, b - 2}}};
}

// On a vertical face from 0 to 118, v 25 gives 118 - 25 - 9 = 84.
int CKeySliderTrack::PercentToCoord(int v) {
    const int p = std::clamp(v, 0, 100);
    m_position = p;
    const CRect& f = m_face;
    // A track of no length keeps the thumb at its start.
    const int track = std::max(TrackLength(), 0);
    if (IsVertical()) {
        return f.bottom - track * p / 100 - kTrackInset;
    }
    return f.left + kTrackInset + track * p / 100;
}

// Measures from the top or left even when vertical, so a vertical caller needs FlipPosition
// afterwards: on a face from 0 to 118, c 84 stores 75, which flips to 25.
int CKeySliderTrack::CoordToPercent(int c) {
    const CRect& f = m_face;
    const bool vertical = IsVertical();
    const int start = (vertical ? f.top : f.left) + kTrackInset;
    const int end = (vertical ? f.bottom : f.right) - kTrackInset;
    const int track = TrackLength();
    if (track <= 0) {
        m_position = 0;
        return start;
    }
    c = std::min(std::max(c, start), end);
    m_position = (c - start) * 100 / track;
    return c;
}

int CKeySliderTrack::MoveThumbTo(int c) {
    // Everything moves by the difference from the last centre, so m_thumbCoord must match the
    // shapes at all times.
    const int d = c - m_thumbCoord;
    m_thumbCoord = c;
    const bool vertical = IsVertical();
    m_thumb = vertical ? m_thumb.Offset(0, d) : m_thumb.Offset(d, 0);
    MoveAlong(m_thumbLight, vertical, d);
    MoveAlong(m_thumbDark, vertical, d);
    return 1;
}
