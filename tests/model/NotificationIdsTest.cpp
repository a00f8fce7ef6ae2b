/*
 * Checks the notification id table in two ways: a sample of constants is compared with literal
 * numbers and looked up by value, then all of kNotificationIds is walked to prove its order, its
 * exact set of ids and the uniqueness of its names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "model/NotificationIds.h"

namespace {

TEST(NotificationIdsTest, NamedIdsCarryTheirValueAndMenuText) {
    struct Case {
        uint32_t id;
        uint32_t value;
        std::string_view name;
    };
    const Case cases[] = {
        {NotifyId::CamDisconnected, 0, "CAM Disconnected"},
        {NotifyId::ScreensReady, 1041, ""},
        {NotifyId::PhonePatchRekey, 1042, ""},
        {NotifyId::ID_BULT_EXPIRED, 32785, "ID_BULT_EXPIRED"},
        {NotifyId::Exit, 32791, ""},
        {NotifyId::CallLightIn, 32796, "Call Light In"},
        {NotifyId::RelayOnOff, 32822, "Relay On/Off"},
        {NotifyId::CardReady, 32834, "Card Ready"},
        {NotifyId::IDC_TALK_DELAY_OFF, 32837, "IDC_TALK_DELAY_OFF"},
        {NotifyId::TrcTelFailure, 32882, "TRC-TEL Failure"},
        {NotifyId::RequestProgData, 32933, "Request Prog. Data"},
        {NotifyId::CallNotesReady, 32941, "Call Notes Ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.id, c.value);
        EXPECT_EQ(NotificationName(c.value), c.name);
        // An empty name does not mean an unknown id: 1041 has no text but is found, while 1 and
        // 33000 give null.
        EXPECT_NE(FindNotificationId(c.value), nullptr);
    }
    EXPECT_EQ(FindNotificationId(1), nullptr);
    EXPECT_EQ(FindNotificationId(33000), nullptr);
}

// The registry holds 0, 1041, 1042 and 32769 to 32941 in ascending order,
// each once, without the six numbers the program never assigned.
TEST(NotificationIdsTest, RegistryCoversTheRangeOnce) {
    const std::set<uint32_t> unassigned = {32770, 32792, 32845, 32849, 32906, 32907};
    std::set<uint32_t> expected = {0, 1041, 1042};
    for (uint32_t id = 32769; id <= 32941; ++id) {
        if (unassigned.count(id) == 0) {
            expected.insert(id);
        }
    }
    std::set<uint32_t> seen;
    uint32_t previous = 0;
    for (const SNotificationIdName& row : kNotificationIds) {
        // The first id, 0, is not greater than the starting value of previous, so the order check
        // is waived while seen is empty. It must therefore come before the insert.
        EXPECT_TRUE(seen.empty() || row.id > previous) << row.id;
        EXPECT_TRUE(seen.insert(row.id).second) << row.id;
        previous = row.id;
    }
    // The range holds 173 numbers; less 6 unassigned and plus the 3 low ids, that makes 170.
    EXPECT_EQ(seen, expected);

    std::set<std::string_view> names;
    for (const SNotificationIdName& row : kNotificationIds) {
        // Unnamed rows pass before the insert, since several share the empty text.
        EXPECT_TRUE(row.name.empty() || names.insert(row.name).second) << row.name;
    }
}

}  // namespace
