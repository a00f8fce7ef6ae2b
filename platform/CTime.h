#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// A point in time in whole seconds since 1970-01-01 UTC. Archived as an
// unsigned 32-bit count of seconds.
class CTime {
public:
    CTime() = default;
    explicit CTime(int64_t seconds) : m_time(seconds) {}
    // Local time from its parts (year 1970 on, month 1-12).
    CTime(int year, int month, int day, int hour, int minute, int second);

    // The wall clock: the installed clock source, else the system clock.
    static CTime GetCurrentTime();
    // Replaces the wall clock with a source of seconds since 1970 (null
    // restores the system clock); for tests.
    static void SetClockSource(std::function<int64_t()> source);

    int64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // strftime format in local time.
    std::string Format(const char* format) const;

    auto operator<=>(const CTime&) const = default;

private:
    std::tm LocalParts() const;
    int64_t m_time = 0;
};
