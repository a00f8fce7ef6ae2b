#pragma once

#include <cstdint>
#include <string>

// Where the USB audio module is found and which endpoints carry its pipes:
// bulk IN for "PIPE00" (packets from the module), bulk OUT for "PIPE01".
struct CCamUsbSettings {
    uint16_t m_nVendorId = 0;
    uint16_t m_nProductId = 0;
    uint8_t m_nInEndpoint = 0x81;
    uint8_t m_nOutEndpoint = 0x01;
    int m_nInterface = 0;

    // From $VEXL_CAM_USB ("vvvv:pppp", hexadecimal ids) and
    // $VEXL_CAM_ENDPOINTS ("81:01", hexadecimal endpoint addresses); the
    // defaults above for what is missing or malformed.
    static CCamUsbSettings FromEnvironment();
    // Parses the two texts above; false when either given text is malformed.
    static bool Parse(const std::string& ids, const std::string& endpoints, CCamUsbSettings* settings);
};
