/*
 * Connects to an outside utility on demand and starts it. Start keeps one driver slot per utility
 * number: an empty slot is filled first, a filled one is used again. ProgId, Start and IsConnected
 * share one range check, so a bad number never reaches an array.
 */
#include "runtime/core/app/CE911Utilities.h"

#include <utility>

namespace {

bool IsUtility(intptr_t utility) {
    return utility >= 0 && utility < CE911Utilities::kCount;
}

}  // namespace

CE911Utilities::CE911Utilities(QDBusConnection bus) : m_bus(std::move(bus)) {}

QString CE911Utilities::ProgId(intptr_t utility) {
    static const std::array<const char*, kCount> kProgIds = {"Tallimo.Application", "Quesmira.Application",
                                                             "Lapsewell.Application", "Vitrune.Application"};
    return IsUtility(utility) ? QString::fromLatin1(kProgIds.at(static_cast<size_t>(utility))) : QString();
}

int CE911Utilities::Start(intptr_t utility) {
    if (!IsUtility(utility)) {
        return 0;
    }
    // A reference to the slot, so making or resetting the driver changes the kept entry.
    std::unique_ptr<CUtilityAppDriver>& driver = m_drivers.at(static_cast<size_t>(utility));
    if (driver == nullptr) {
        driver = std::make_unique<CUtilityAppDriver>(m_bus);
        if (!driver->CreateDispatch(ProgId(utility))) {
            driver.reset();
            // Utility 2 gives 1656 + 2 = 1658.
            return kMsgNotInstalled + static_cast<int>(utility);
        }
    }
    driver->Start();
    return 0;
}

bool CE911Utilities::IsConnected(intptr_t utility) const {
    return IsUtility(utility) && m_drivers.at(static_cast<size_t>(utility)) != nullptr;
}
