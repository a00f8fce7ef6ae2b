/*
 * Opens one USB device through libusb and moves bulk data in both directions over it. Open
 * acquires a context, then a handle, then the interface, and a failure at any stage goes back
 * through Close, which releases whatever was acquired in reverse order. BulkIn and BulkOut both
 * end in Transfer, which needs the handle Open left behind.
 */
#include "runtime/core/device/CLibUsbTransport.h"

#include <libusb.h>

CLibUsbTransport::~CLibUsbTransport() {
    Close();
}

bool CLibUsbTransport::Open(const CCamUsbSettings& settings) {
    Close();
    if (settings.m_nVendorId == 0 && settings.m_nProductId == 0) {
        return false;  // no module configured
    }
    if (libusb_init(&m_pContext) != 0) {
        // Kept null so that a later Close does not call libusb_exit on a context that was never
        // set up.
        m_pContext = nullptr;
        return false;
    }
    m_pHandle = libusb_open_device_with_vid_pid(m_pContext, settings.m_nVendorId, settings.m_nProductId);
    if (m_pHandle == nullptr) {
        Close();
        return false;
    }
    libusb_set_auto_detach_kernel_driver(m_pHandle, 1);
    if (libusb_claim_interface(m_pHandle, settings.m_nInterface) != 0) {
        // m_nInterface is still -1 here, so Close skips the release and only closes the handle and
        // the context.
        Close();
        return false;
    }
    m_nInterface = settings.m_nInterface;
    return true;
}

void CLibUsbTransport::Close() {
    if (m_pHandle != nullptr) {
        if (m_nInterface >= 0) {
            libusb_release_interface(m_pHandle, m_nInterface);
        }
        libusb_close(m_pHandle);
        m_pHandle = nullptr;
    }
    m_nInterface = -1;
    if (m_pContext != nullptr) {
        libusb_exit(m_pContext);
        m_pContext = nullptr;
    }
}

EUsbTransfer CLibUsbTransport::Transfer(uint8_t endpoint, uint8_t* buffer, int length, unsigned timeoutMs,
                                        int* transferred) {
    *transferred = 0;
    if (m_pHandle == nullptr) {
        return EUsbTransfer::error;
    }
    // A timeout can still leave a partial count in *transferred: 64 of 512 bytes moved gives
    // timeout with 64, so the count matters even when the result is not done.
    const int result = libusb_bulk_transfer(m_pHandle, endpoint, buffer, length, transferred, timeoutMs);
    if (result == 0) {
        return EUsbTransfer::done;
    }
    return result == LIBUSB_ERROR_TIMEOUT ? EUsbTransfer::timeout : EUsbTransfer::error;
}

EUsbTransfer CLibUsbTransport::BulkIn(uint8_t endpoint, uint8_t* buffer, int length, unsigned timeoutMs,
                                      int* transferred) {
    return Transfer(endpoint, buffer, length, timeoutMs, transferred);
}

EUsbTransfer CLibUsbTransport::BulkOut(uint8_t endpoint, const uint8_t* buffer, int length,
                                       unsigned timeoutMs, int* transferred) {
    // libusb takes a non-const buffer for both directions; an OUT transfer
    // only reads it.
    return Transfer(endpoint, const_cast<uint8_t*>(buffer), length, timeoutMs, transferred);
}
