/*
 * Carries card packets over USB bulk transfers in place of the driver socket that CCICard uses.
 * Reads hold m_readLock and writes hold m_deviceLock, so one of each can run at the same time,
 * while Open and Close take both. Transfers run in short slices so that a waiting thread notices
 * m_bClosing and lets Close in. A read that fails sets m_bFailed, which IsDisconnected reports and
 * which makes later reads return at once.
 */
#include "runtime/core/device/CCam.h"

#include "platform/CardPacket.h"
#include "runtime/core/device/CLibUsbTransport.h"

#include <algorithm>
#include <chrono>

IMPLEMENT_RUNTIME_CLASS(CCam, CCICard)

namespace {

// Transfers wait in slices so that Close is never held up for longer.
constexpr unsigned kSliceMs = 250;

}  // namespace

CCam::CCam() : CCam(std::make_unique<CLibUsbTransport>(), CCamUsbSettings::FromEnvironment()) {}

CCam::CCam(std::unique_ptr<ICamUsbTransport> transport, const CCamUsbSettings& settings)
    : m_pTransport(std::move(transport)), m_settings(settings) {}

CCam::~CCam() {
    // This must happen here: the base destructor runs only CCICard::Close, which does not reach
    // the USB transport.
    CCam::Close();
}

int CCam::IsOpen() {
    return m_bInputPipe.load() && m_bOutputPipe.load() ? 1 : 0;
}

int CCam::Open() {
    if (IsOpen() != 0) {
        return 1;
    }
    std::scoped_lock lock(m_readLock, m_deviceLock);
    if (!m_pTransport->Open(m_settings)) {
        return 0;
    }
    m_bInputPipe = true;
    m_bOutputPipe = true;
    return 1;
}

int CCam::SendPacket(const uint8_t* pPacket, int /*nUnused*/) {
    if (pPacket == nullptr) {
        return 0;
    }
    // The length comes from the header: a byte 6 of 20 means 27 bytes. The caller must therefore
    // supply at least a whole header.
    const size_t length = CardPacket::TotalSize(std::span(pPacket, CardPacket::kHeaderSize));
    if (length > CardPacket::kMaxSize) {
        return 0;
    }
    return Write(pPacket, static_cast<int>(length));
}

int CCam::Write(const uint8_t* pBytes, int nCount) {
    std::lock_guard lock(m_deviceLock);
    if (!m_bOutputPipe.load() || pBytes == nullptr || nCount <= 0) {
        return 0;
    }
    int sent = 0;
    while (sent < nCount) {
        int transferred = 0;
        const EUsbTransfer result = m_pTransport->BulkOut(m_settings.m_nOutEndpoint, pBytes + sent,
                                                          nCount - sent, kSliceMs, &transferred);
        // Bytes taken before a timeout count too, so the next slice resumes behind them: after 64
        // of 100 bytes, 36 are left to send.
        sent += std::max(transferred, 0);
        // A timeout alone only leads to another slice, with no overall limit; an error or a Close
        // in progress ends the send.
        if (result == EUsbTransfer::error || (result == EUsbTransfer::timeout && m_bClosing.load())) {
            return 0;
        }
    }
    return 1;
}

int CCam::ReadPacket(uint8_t* pBuffer, uint32_t dwWait) {
    if (m_bFailed.load() != 0) {
        return 0;
    }
    std::lock_guard lock(m_readLock);
    if (!m_bInputPipe.load() || pBuffer == nullptr) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const bool unlimited = dwWait == kInfinite;
    const auto deadline = Clock::now() + std::chrono::milliseconds(unlimited ? 0 : dwWait);
    for (;;) {
        unsigned slice = kSliceMs;
        if (!unlimited) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // With 600 ms left the slices are 250, 250 and about 100 ms. The lower bound of 1
            // matters because libusb takes a timeout of 0 as no limit.
            slice = static_cast<unsigned>(std::clamp<long long>(left, 1, kSliceMs));
        }
        int transferred = 0;
        const EUsbTransfer result = m_pTransport->BulkIn(
            m_settings.m_nInEndpoint, pBuffer, static_cast<int>(CardPacket::kMaxSize), slice, &transferred);
        if (result == EUsbTransfer::done || transferred > 0) {
            return transferred > 0 ? 1 : 0;
        }
        // This test must come before the next one, or an unlimited read would go on waiting and
        // keep Close from getting m_readLock.
        if (result == EUsbTransfer::timeout && m_bClosing.load()) {
            return 0;  // closed by the application, not lost
        }
        if (result == EUsbTransfer::timeout && (unlimited || Clock::now() < deadline)) {
            continue;
        }
        // Reached on an error and also when a limited wait runs out with no data.
        m_bFailed = 1;
        return 0;
    }
}

int CCam::Close() {
    if (!m_pTransport) {
        return 0;
    }
    // Set before the locks are requested, since the threads holding them give up only once they
    // see it.
    m_bClosing = true;
    std::scoped_lock lock(m_readLock, m_deviceLock);
    // Both pipes are marked closed, whichever was open.
    const bool inputWasOpen = m_bInputPipe.exchange(false);
    const bool outputWasOpen = m_bOutputPipe.exchange(false);
    // Combined only after both exchanges have run; `||` directly between them would skip the
    // second when the first was true.
    const bool wasOpen = inputWasOpen || outputWasOpen;
    if (wasOpen) {
        m_pTransport->Close();
    }
    m_bClosing = false;
    return wasOpen ? 1 : 0;
}

int CCam::IsDisconnected() {
    return m_bFailed.load();
}

int CCam::IsCam() {
    return 1;
}
