/*
 * Declares a bulk-transfer transport that owns a libusb context, a device handle and one claimed
 * interface between Open and Close. Copying is deleted because two objects holding the same handle
 * would each close it.
 */
#pragma once

#include "runtime/core/device/ICamUsbTransport.h"

// Declared here by name only, so that files including this header do not need libusb.h.
struct libusb_context;
struct libusb_device_handle;

// The USB audio module through libusb-1.0: the device of the configured
// vendor and product, its interface claimed, synchronous bulk transfers.
class CLibUsbTransport final : public ICamUsbTransport {
public:
    CLibUsbTransport() = default;
    ~CLibUsbTransport() override;
    CLibUsbTransport(const CLibUsbTransport&) = delete;
    CLibUsbTransport& operator=(const CLibUsbTransport&) = delete;

    bool Open(const CCamUsbSettings& settings) override;
    void Close() override;
    EUsbTransfer BulkIn(uint8_t endpoint, uint8_t* buffer, int length, unsigned timeoutMs,
                        int* transferred) override;
    EUsbTransfer BulkOut(uint8_t endpoint, const uint8_t* buffer, int length, unsigned timeoutMs,
                         int* transferred) override;

private:
    EUsbTransfer Transfer(uint8_t endpoint, uint8_t* buffer, int length, unsigned timeoutMs,
                          int* transferred);

    libusb_context* m_pContext = nullptr;
    libusb_device_handle* m_pHandle = nullptr;
    // The claimed interface, or -1 for none; 0 cannot mean none because it is a valid interface
    // number.
    int m_nInterface = -1;
};
