#pragma once

#include <array>

#include "drawing/CanvasTypes.h"

// The track of a slider key: the thumb's rectangle and bevel polygons, its
// centre's coordinate along the axis, and the position (0 to 100) that
// coordinate stands for. The track runs along the face of the key's up look,
// 9 pixels inside either end. Main thread only.
class CKeySliderTrack {
public:
    // The orientation that is vertical; any other is horizontal.
    static constexpr int kVertical = 1;

    // The key's face and orientation, read as they are at each call; both
    // outlive the track.
    CKeySliderTrack(const CRect& face, const int& orientation) : m_face(face), m_orientation(orientation) {}

    // Thumb rectangle and polygons from the face, the thumb at the start.
    void ComputeThumbGeometry();
    // No thumb rectangle, its coordinate 0 (a button has no thumb).
    void ClearThumb() {
        m_thumb = {};
        m_thumbCoord = 0;
    }
    // Moves the thumb centre to coordinate c along the axis; 1.
    int MoveThumbTo(int c);
    // Stores the position v (kept to 0..100) and returns the thumb
    // coordinate it gives.
    int PercentToCoord(int v);
    // Keeps c on the track, stores the position it gives (0 at the track
    // start) and returns the kept coordinate. A track of no length gives
    // position 0.
    int CoordToPercent(int c);
    // Length of the track along its axis (face extent - 18).
    int TrackLength() const;

    int Position() const { return m_position; }
    // A vertical slider tells its position from the bottom.
    void FlipPosition() { m_position = 100 - m_position; }
    int ThumbCoordinate() const { return m_thumbCoord; }
    const CRect& ThumbRect() const { return m_thumb; }
    const std::array<CPoint, 6>& ThumbLight() const { return m_thumbLight; }
    const std::array<CPoint, 6>& ThumbDark() const { return m_thumbDark; }

private:
    bool IsVertical() const { return m_orientation == kVertical; }

    const CRect& m_face;
    const int& m_orientation;
    CRect m_thumb;
    std::array<CPoint, 6> m_thumbLight{};
    std::array<CPoint, 6> m_thumbDark{};
    int m_thumbCoord = 0;
    int m_position = 0;
};
