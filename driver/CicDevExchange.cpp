// The shared-memory exchange with the card, its interrupt, the 2048-byte
// receive ring and the deferred completion of the pending read.
#include "driver/CicDev.h"

#include <cstring>

namespace {

// Moves packets between the card's shared-memory window and the receive ring, and turns buffered
// packets into completed reads. The interrupt routine stores an arriving packet in the ring,
// queues the deferred call and hands the receive area back; the deferred call then claims the
// pending read and fills it from the ring. Ring indices, packet count, error counters and state
// are shared with the interrupt, so request-time code reaches them through SynchronizeExecution.
IKernelServices& KernelOf(CCicDevExtension* ext) {
    return *ext->m_pDeviceObject->m_pDriverObject->m_pKernel;
}

// The address is either mapped memory or an I/O port address cast to a pointer, so m_bMemoryMapped
// has to choose the kind of access.
uint8_t ReadWindowByte(CCicDevExtension* ext, uint8_t* address) {
    IKernelServices& kernel = KernelOf(ext);
    return ext->m_bMemoryMapped != 0 ? kernel.ReadRegisterUchar(address)
                                     : kernel.ReadPortUchar(reinterpret_cast<uintptr_t>(address));
}

void WriteWindowByte(CCicDevExtension* ext, uint8_t* address, uint8_t value) {
    IKernelServices& kernel = KernelOf(ext);
    if (ext->m_bMemoryMapped != 0) {
        kernel.WriteRegisterUchar(address, value);
    } else {
        kernel.WritePortUchar(reinterpret_cast<uintptr_t>(address), value);
    }
}

// Copies the packet in the receive area into the ring at the write index,
// in two pieces when it wraps.
void StoreInRing(CCicDevExtension* ext, uint32_t length) {
    uint8_t* ring = ext->m_pRxRing.get();
    const int32_t write = ext->m_nRxWrite;
    // With the write index at 2040 and a 20-byte packet, 8 bytes go to the end of the ring, 12 to
    // its start, and the index becomes 2060 % 2048 = 12. The caller must have checked the free
    // space, or unread packets would be overwritten.
    const int32_t toEnd = kCicDevRingSize - write;
    if (static_cast<int32_t>(length) <= toEnd) {
        std::memcpy(ring + write, ext->m_pRxArea, length);
    } else {
        std::memcpy(ring + write, ext->m_pRxArea, static_cast<size_t>(toEnd));
        std::memcpy(ring, ext->m_pRxArea + toEnd, length - static_cast<size_t>(toEnd));
    }
    ext->m_nRxWrite = static_cast<int32_t>((write + static_cast<int32_t>(length)) % kCicDevRingSize);
    ext->m_nRxCount += 1;
}

}  // namespace

// Equal indices mean an empty or a completely full ring, and the packet count tells them apart.
// Otherwise the result is the distance forward from the write index to the read index: read 500
// and write 300 give 200, while read 100 and write 2000 give 2048 - 1900 = 148.
int32_t CicDevRxFreeSpace(const CCicDevExtension* ext) {
    const int32_t difference = ext->m_nRxRead - ext->m_nRxWrite;
    if (difference > 0) {
        return difference;
    }
    if (difference < 0) {
        return kCicDevRingSize + difference;
    }
    return ext->m_nRxCount > 0 ? 0 : kCicDevRingSize;
}

// Only places the bytes in the window; the card learns of a transmit packet from the flag that
// CicDevSynchCritTxNotify writes. An oversized packet is refused before any byte is written.
NTSTATUS CicDevMemWrite(CCicDevExtension* ext, const uint8_t* data, uint32_t length, bool toTransmit) {
    if (length > CardPacket::kMaxSize) {
        return STATUS_INVALID_PARAMETER;
    }
    uint8_t* target = toTransmit ? ext->m_pTxArea : ext->m_pRxArea;
    IKernelServices& kernel = KernelOf(ext);
    if (ext->m_bMemoryMapped != 0) {
        kernel.WriteRegisterBufferUchar(target, data, length);
    } else {
        kernel.WritePortBufferUchar(reinterpret_cast<uintptr_t>(target), data, length);
    }
    return STATUS_SUCCESS;
}

uint8_t CicDevGetAck(CCicDevExtension* ext) {
    return ReadWindowByte(ext, ext->m_pCardToHostFlag);
}

void CicDevSendAck(CCicDevExtension* ext, uint8_t value) {
    WriteWindowByte(ext, ext->m_pHostToCardFlag, value);
}

bool CicDevIsr(CKInterrupt* /*interrupt*/, void* context) {
    auto* device = static_cast<CDeviceObject*>(context);
    CCicDevExtension* ext = CicDevExtensionOf(device);
    const uint8_t flag = CicDevGetAck(ext);
    if (flag == kCicDevFlagPacket) {
        // The length byte counts the payload alone, so the header size is added to get the size of
        // the whole packet.
        const uint32_t length =
            ReadWindowByte(ext, ext->m_pRxArea + CardPacket::kLengthByte) + uint32_t{CardPacket::kHeaderSize};
        if (length > CardPacket::kMaxSize) {
            // A length the ring cannot frame: drop the packet, count it, and
            // still free the receive area so later packets arrive.
            ext->m_nRxBadLength += 1;
            CicDevSendAck(ext, kCicDevFlagTaken);
            return true;
        }
        // A packet is stored whole or not at all, because the start of the next packet is worked
        // out from the length byte of the current one.
        if (CicDevRxFreeSpace(ext) >= static_cast<int32_t>(length)) {
            StoreInRing(ext, length);
        } else {
            ext->m_nRxRingOverflow += 1;
        }
        // Also queued after an overflow, so that a pending read can take an older packet and free
        // room.
        KernelOf(ext).InsertQueueDpc(&ext->m_dpc);
        // Sent after the copy, since it hands the receive area back to the card.
        CicDevSendAck(ext, kCicDevFlagTaken);
    } else if (flag == kCicDevFlagTaken) {
        ext->m_state = kCicDevStateReady;
    }
    return true;
}

bool CicDevSynchCritSetState(void* context) {
    auto* synch = static_cast<CCicDevSynchContext*>(context);
    synch->m_pExtension->m_state = synch->m_state;
    return true;
}

bool CicDevSynchCritGetState(void* context) {
    auto* synch = static_cast<CCicDevSynchContext*>(context);
    synch->m_state = synch->m_pExtension->m_state;
    synch->m_nCount = synch->m_pExtension->m_nRxCount;
    return true;
}

// State and flag change in one synchronised step. If the state were set after the interrupt was
// let back in, the card's answer could already have made it ready, and the late write would leave
// it pending and block further sends.
bool CicDevSynchCritTxNotify(void* context) {
    auto* synch = static_cast<CCicDevSynchContext*>(context);
    CCicDevExtension* ext = synch->m_pExtension;
    ext->m_state = synch->m_state;
    CicDevSendAck(ext, kCicDevFlagPacket);
    KernelOf(ext).StallExecutionProcessor(40);
    return true;
}

bool CicDevSynchCritGetRxQueueInfo(void* context) {
    auto* synch = static_cast<CCicDevSynchContext*>(context);
    CCicDevExtension* ext = synch->m_pExtension;
    synch->m_nLength = 0;
    synch->m_bTooSmall = false;
    if (ext->m_nRxCount <= 0) {
        return true;
    }
    const int32_t start = ext->m_nRxRead;
    // The index is wrapped because a packet's header may itself run past the end of the ring.
    const uint8_t lengthByte =
        ext->m_pRxRing[static_cast<size_t>((start + int32_t{CardPacket::kLengthByte}) % kCicDevRingSize)];
    if (lengthByte > CardPacket::kMaxPayload) {
        // The ring is out of step: every buffered packet is discarded.
        ext->m_nRxRead = ext->m_nRxWrite;
        ext->m_nRxCount = 0;
        return true;
    }
    const uint32_t length = lengthByte + uint32_t{CardPacket::kHeaderSize};
    if (length > synch->m_nRoom) {
        // The packet stays in the ring for a read that can hold it.
        synch->m_bTooSmall = true;
        return true;
    }
    if (synch->m_pOutput != nullptr) {
        // Copied while synchronised: once the read index moves on, the
        // interrupt may reuse these bytes.
        uint32_t returned = 0;
        CicDevReadRxQueue(ext, length, start, synch->m_pOutput, &returned);
    }
    synch->m_nStart = start;
    synch->m_nLength = length;
    ext->m_nRxRead = static_cast<int32_t>((start + static_cast<int32_t>(length)) % kCicDevRingSize);
    ext->m_nRxCount -= 1;
    return true;
}

bool CicDevSynchCritResetRx(void* context) {
    auto* synch = static_cast<CCicDevSynchContext*>(context);
    CCicDevExtension* ext = synch->m_pExtension;
    ext->m_nRxWrite = 0;
    ext->m_nRxRead = 0;
    ext->m_nRxCount = 0;
    ext->m_nRxBadLength = 0;
    ext->m_nRxRingOverflow = 0;
    return true;
}

bool CicDevSynchCritGetRxErrors(void* context) {
    auto* synch = static_cast<CCicDevSynchContext*>(context);
    synch->m_pErrors->m_nBadLength = synch->m_pExtension->m_nRxBadLength;
    synch->m_pErrors->m_nRingOverflow = synch->m_pExtension->m_nRxRingOverflow;
    return true;
}

// Start 2040 with length 8 ends on index 2047 and is one copy; with length 10, 8 bytes come from
// the end and 2 from the front. The output must hold length bytes, which the caller checks against
// m_nRoom.
NTSTATUS CicDevReadRxQueue(CCicDevExtension* ext, uint32_t length, int32_t start, uint8_t* output,
                           uint32_t* returned) {
    const uint8_t* ring = ext->m_pRxRing.get();
    if (start + static_cast<int32_t>(length) - 1 < kCicDevRingSize) {
        std::memcpy(output, ring + start, length);
    } else {
        const size_t toEnd = static_cast<size_t>(kCicDevRingSize - start);
        std::memcpy(output, ring + start, toEnd);
        std::memcpy(output + toEnd, ring, length - toEnd);
    }
    *returned = length;
    return STATUS_SUCCESS;
}

void CicDevDpcStartRx(CKDpc* /*dpc*/, void* context) {
    auto* ext = static_cast<CCicDevExtension*>(context);
    IKernelServices& kernel = KernelOf(ext);

    // Taking the read and removing its cancel routine happen under the
    // cancel spin lock, which a cancel also holds: whichever comes first
    // owns the read and is the only one to complete it.
    kernel.AcquireCancelSpinLock();
    // The read lock is taken inside the cancel spin lock, as in the cleanup and the read request;
    // reversing the order in one place could deadlock.
    kernel.AcquireSpinLock(ext->m_readLock);
    CIrp* irp = ext->m_pPendingRead;
    ext->m_pPendingRead = nullptr;
    kernel.ReleaseSpinLock(ext->m_readLock);
    if (irp != nullptr) {
        IoSetCancelRoutine(irp, nullptr);
    }
    kernel.ReleaseCancelSpinLock();
    if (irp == nullptr) {
        return;
    }

    uint8_t* buffer = irp->SystemBuffer();
    if (irp->m_outputBufferLength == 0 || buffer == nullptr) {
        irp->m_status = STATUS_BUFFER_TOO_SMALL;
        irp->m_information = 0;
        kernel.CompleteRequest(irp);
        return;
    }
    CCicDevSynchContext synch;
    synch.m_pExtension = ext;
    synch.m_nRoom = irp->m_outputBufferLength;
    synch.m_pOutput = buffer;
    // The read is already owned here, so no spin lock is needed. The ring is guarded by the
    // interrupt's synchronisation, and one call takes at most one packet.
    kernel.SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritGetRxQueueInfo, &synch);
    irp->m_status = synch.m_bTooSmall ? STATUS_BUFFER_TOO_SMALL : STATUS_SUCCESS;
    irp->m_information = synch.m_nLength;
    kernel.CompleteRequest(irp);
}

uint8_t CicDevGetState(CCicDevExtension* ext) {
    CCicDevSynchContext synch;
    synch.m_pExtension = ext;
    KernelOf(ext).SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritGetState, &synch);
    return synch.m_state;
}

void CicDevSetState(CCicDevExtension* ext, uint8_t state) {
    CCicDevSynchContext synch;
    synch.m_pExtension = ext;
    synch.m_state = state;
    KernelOf(ext).SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritSetState, &synch);
}

// Both counters are copied in one synchronised run, so they belong to the same moment.
CDeviceRxErrors CicDevGetRxErrors(CDeviceObject* device) {
    CDeviceRxErrors errors;
    CCicDevSynchContext synch;
    synch.m_pExtension = CicDevExtensionOf(device);
    synch.m_pErrors = &errors;
    KernelOf(synch.m_pExtension)
        .SynchronizeExecution(synch.m_pExtension->m_pInterrupt, CicDevSynchCritGetRxErrors, &synch);
    return errors;
}
