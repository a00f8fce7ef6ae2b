/*
 * Reads the module's USB ids and endpoint addresses from two environment texts and lays them over
 * the defaults. Both are parsed into a copy that is stored once both prove well formed, so one
 * malformed text leaves the other without effect too.
 */
#include "runtime/core/device/CCamUsbSettings.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Two hexadecimal numbers separated by a colon, each within its limit.
bool ParsePair(const std::string& text, unsigned limit, unsigned* first, unsigned* second) {
    unsigned a = 0;
    unsigned b = 0;
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result. Comparing it with
    // the text's size refuses trailing characters: "81:01x" yields two numbers but stops after 5
    // of 6.
    if (std::sscanf(text.c_str(), "%x:%x%n", &a, &b, &consumed) != 2 ||
        static_cast<size_t>(consumed) != text.size() || a > limit || b > limit) {
        return false;
    }
    *first = a;
    *second = b;
    return true;
}

}  // namespace

bool CCamUsbSettings::Parse(const std::string& ids, const std::string& endpoints, CCamUsbSettings* settings) {
    CCamUsbSettings parsed = *settings;
    unsigned first = 0;
    unsigned second = 0;
    if (!ids.empty()) {
        if (!ParsePair(ids, 0xFFFF, &first, &second)) {
            return false;
        }
        parsed.m_nVendorId = static_cast<uint16_t>(first);
        parsed.m_nProductId = static_cast<uint16_t>(second);
    }
    if (!endpoints.empty()) {
        // Bit 7 of a USB endpoint address gives the direction, set for IN and clear for OUT:
        // "81:01" passes, "01:81" is refused.
        if (!ParsePair(endpoints, 0xFF, &first, &second) || (first & 0x80) == 0 || (second & 0x80) != 0) {
            return false;
        }
        parsed.m_nInEndpoint = static_cast<uint8_t>(first);
        parsed.m_nOutEndpoint = static_cast<uint8_t>(second);
    }
    *settings = parsed;
    return true;
}

CCamUsbSettings CCamUsbSettings::FromEnvironment() {
    const char* ids = std::getenv("VEXL_CAM_USB");
    const char* endpoints = std::getenv("VEXL_CAM_ENDPOINTS");
    CCamUsbSettings settings;
    if (!Parse(ids != nullptr ? ids : "", endpoints != nullptr ? endpoints : "", &settings)) {
        std::fprintf(stderr, "CAM: malformed VEXL_CAM_USB or VEXL_CAM_ENDPOINTS ignored\n");
    }
    return settings;
}
