#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CPhoneLine;
class CPhoneLineManager;

// The ringing of the lines at this position: it stops lines whose card
// stopped stamping their ringing, keeps the ring tone on the sound that
// should play and keeps the ring-muted line groups. Part of the telephone
// line controller; main thread only.
class CPhoneRinging {
public:
    // A line whose card has not stamped its ringing for this long stops
    // ringing here.
    static constexpr uint32_t kRingTimeoutMs = 7000;
    // Ring sounds 0 to 11.
    static constexpr int kRingSoundCount = 12;

    explicit CPhoneRinging(CPhoneLineManager& parts) : m_parts(parts) {}
    CPhoneRinging(const CPhoneRinging&) = delete;
    CPhoneRinging& operator=(const CPhoneRinging&) = delete;

    // No ring-muted group.
    void Reset() { m_ringMutedGroups.clear(); }
    // Once a second and on line status: stops lines whose card stopped
    // stamping their ringing, and keeps the ring tone on the sound that
    // should play (an E911 sound first). 1 when a line rings here.
    int UpdateRinging();
    // A line started ringing: its ring sound starts unless the line has no
    // phone cell key here or its group is ring-muted.
    void StartRingTone(CPhoneLine* line);
    void AddRingMuteGroup(std::string_view group);
    void RemoveRingMuteGroup(std::string_view group);
    bool IsGroupRingMuted(std::string_view group) const;

private:
    CPhoneLineManager& m_parts;
    std::map<std::string, void*, std::less<>> m_ringMutedGroups;
};
