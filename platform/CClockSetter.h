#pragma once

#include <atomic>
#include <ctime>

// Sets the computer's clock from a local date and time (the date and time
// status packet). Tests install a fake; the program uses the system clock.
class CClockSetter {
public:
    virtual ~CClockSetter() = default;
    // Today's local date and time.
    virtual std::tm LocalNow() const = 0;
    // Sets the clock to the local time (seconds precision, milliseconds 0);
    // false when it could not be set.
    virtual bool SetLocalTime(const std::tm& local) = 0;
};

// The system clock. Setting it needs the right to set the time
// (CAP_SYS_TIME); a refusal is logged once and the clock is left alone.
class CSystemClockSetter : public CClockSetter {
public:
    std::tm LocalNow() const override;
    bool SetLocalTime(const std::tm& local) override;

private:
    std::atomic<bool> m_bRefusalLogged{false};
};
