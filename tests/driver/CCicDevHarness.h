#pragma once

#include "driver/CCardFarSide.h"
#include "driver/CSimulatedCicCard.h"
#include "driver/CUserKernel.h"
#include "driver/CicDev.h"
#include "tests/support/CardPacketBuilder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The outcome of one request, filled in by its completion.
struct CIoResult {
    std::mutex m_lock;
    std::condition_variable m_signal;
    int m_nCompletions = 0;
    NTSTATUS m_status = STATUS_PENDING;
    uint32_t m_nInformation = 0;
    std::vector<uint8_t> m_output;
    std::weak_ptr<CIrp> m_irp;

    bool Wait(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool Done();
    int Completions();
};

// A ring's indexes and count, read under the interrupt's synchronisation.
struct CRingState {
    int32_t m_nWrite = 0;
    int32_t m_nRead = 0;
    int32_t m_nCount = 0;
    int32_t m_nFree = 0;
    uint8_t m_state = 0;
};

// The driver loaded in a user kernel over a simulated card, with the card's
// far side, and one open of the device.
class CCicDevHarness {
public:
    explicit CCicDevHarness(bool open = true);
    ~CCicDevHarness();

    NTSTATUS Open();
    void Close();
    std::shared_ptr<CIoResult> Ioctl(uint32_t code, const std::vector<uint8_t>& input, uint32_t outputLength);
    NTSTATUS Send(const std::vector<uint8_t>& packet);
    std::shared_ptr<CIoResult> Read(uint32_t outputLength = 255);
    // Injects packets and waits until the card has delivered them all.
    void Inject(const std::vector<std::vector<uint8_t>>& packets);
    bool Cancel(const std::shared_ptr<CIoResult>& result);

    CCicDevExtension* Extension();
    CRingState Ring();

    CSimulatedCicCard m_card;
    CUserKernel m_kernel;
    CCardFarSide m_farSide{m_card};
    std::shared_ptr<CFileObject> m_file;
};
