/*
 * Converts between a count of seconds and local calendar parts through the C library, so results
 * depend on the process's time zone. The current time comes from a replaceable source guarded by a
 * lock.
 */
#include "platform/CTime.h"

#include <array>
#include <mutex>

namespace {
std::mutex g_clockLock;
std::function<int64_t()> g_clockSource;
}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    // struct tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Lets mktime decide whether daylight saving time applies on that date.
    parts.tm_isdst = -1;
    m_time = static_cast<int64_t>(std::mktime(&parts));
}

CTime CTime::GetCurrentTime() {
    {
        // The source runs with the lock held, so it must not call GetCurrentTime or SetClockSource
        // itself.
        std::lock_guard guard(g_clockLock);
        if (g_clockSource) {
            return CTime(g_clockSource());
        }
    }
    return CTime(static_cast<int64_t>(std::time(nullptr)));
}

void CTime::SetClockSource(std::function<int64_t()> source) {
    std::lock_guard guard(g_clockLock);
    g_clockSource = std::move(source);
}

std::tm CTime::LocalParts() const {
    std::time_t t = static_cast<std::time_t>(m_time);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

int CTime::GetYear() const {
    return LocalParts().tm_year + 1900;
}
int CTime::GetMonth() const {
    return LocalParts().tm_mon + 1;
}
int CTime::GetDay() const {
    return LocalParts().tm_mday;
}
int CTime::GetHour() const {
    return LocalParts().tm_hour;
}
int CTime::GetMinute() const {
    return LocalParts().tm_min;
}
int CTime::GetSecond() const {
    return LocalParts().tm_sec;
}

std::string CTime::Format(const char* format) const {
    std::tm parts = LocalParts();
    std::array<char, 256> out{};
    // strftime returns 0 when the text and its terminator exceed 256 bytes, which gives an empty
    // string.
    size_t n = std::strftime(out.data(), out.size(), format, &parts);
    return std::string(out.data(), n);
}
