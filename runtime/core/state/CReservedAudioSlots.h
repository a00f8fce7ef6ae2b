#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The audio slot numbers whose low five bits are 31, set aside by the audio
// slot allocation of the start-up code and read by the background
// diagnostics on another thread. Each allocation replaces the whole list, so
// allocating again (a takeover, a restart) never repeats a number.
class CReservedAudioSlots {
public:
    void Add(uint8_t slot);
    void Replace(std::vector<uint8_t> slots);
    std::vector<uint8_t> GetAll() const;

private:
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_slots;
};
