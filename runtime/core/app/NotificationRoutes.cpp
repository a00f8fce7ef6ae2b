#include "runtime/core/app/NotificationRoutes.h"

#include "model/NotificationIds.h"

std::span<const SNotificationRoute> NotificationRoutes() {
    return {};
}

const SNotificationRoute* FindNotificationRoute(uint32_t /*id*/) {
    return nullptr;
}

std::string_view NotificationRouteName(uint32_t id) {
    return NotificationName(id);
}
