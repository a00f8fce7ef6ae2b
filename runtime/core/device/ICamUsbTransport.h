/*
 * Abstract USB link to the card device: Open takes the settings, and the two bulk calls report
 * done, timeout or error, with the byte count passed back through transferred.
 */
#pragma once

#include <cstdint>

#include "runtime/core/device/CCamUsbSettings.h"

enum class EUsbTransfer { done, timeout, error };

// One bulk transfer per call, one whole card packet per transfer.
class ICamUsbTransport {
public:
    virtual ~ICamUsbTransport() = default;
    virtual bool Open(const CCamUsbSettings& settings) = 0;
    virtual void Close() = 0;
    virtual EUsbTransfer BulkIn(uint8_t endpoint, uint8_t* buffer, int length, unsigned timeoutMs,
                                int* transferred) = 0;
    virtual EUsbTransfer BulkOut(uint8_t endpoint, const uint8_t* buffer, int length, unsigned timeoutMs,
                                 int* transferred) = 0;
};
