#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QDBusConnection>
#include <QString>

#include "runtime/core/app/CUtilityAppDriver.h"

// The outside E911 utility programs the main frame starts for the E911
// Utility keys: 0 statistics ("Tallimo.Application"), 1 call search
// ("Quesmira.Application"), 2 abandoned calls ("Lapsewell.Application"),
// 3 diagnostics ("Vitrune.Application"). A utility's driver is connected on
// its first start and kept; one that cannot be connected is dropped, to be
// tried again on the next start. Main thread only.
class CE911Utilities {
public:
    static constexpr int kCount = 4;
    // "E911 ... Utility is not installed": 1656 + the utility.
    static constexpr int kMsgNotInstalled = 1656;

    explicit CE911Utilities(QDBusConnection bus);

    // The program id of a utility; empty for any other number.
    static QString ProgId(intptr_t utility);

    // Starts the utility (its Start method, every time). The operator
    // message to show when it is not installed, else 0; a number that names
    // no utility does nothing and gives 0.
    int Start(intptr_t utility);
    bool IsConnected(intptr_t utility) const;

private:
    QDBusConnection m_bus;
    std::array<std::unique_ptr<CUtilityAppDriver>, kCount> m_drivers;
};
