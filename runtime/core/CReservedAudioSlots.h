#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The audio slot numbers whose low five bits are 31, appended by every audio
// slot allocation of the start-up code and read by the background
// diagnostics on another thread; never cleared while the program runs.
class CReservedAudioSlots {
public:
    void Add(uint8_t slot);
    std::vector<uint8_t> GetAll() const;

private:
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_slots;
};
