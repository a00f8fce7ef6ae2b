#include "runtime/core/device/CPacketSender.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/threads/CKelvoThread.h"

int CTransmitQueueSender::Send(const CCardPacket& packet, CKelvoThread* thread) {
    if (thread == nullptr) {
        thread = CKelvoThread::Current();
    }
    // The main thread (and any thread that is not a worker) sends through
    // the first transmit thread; a worker through its own, else the first.
    CKelvoThread* tx = thread != nullptr ? thread->GetTransmitThread() : nullptr;
    if (tx == nullptr) {
        tx = GetFirstTransmitThread();
    }
    if (tx == nullptr) {
        return 0;
    }
    return tx->SendPacket(packet.Bytes(), 10);
}

CPacketSender& ProgramPacketSender() {
    return ThePositionRuntime().PacketSender();
}

int SendCardPacket(const CCardPacket& packet, CKelvoThread* thread) {
    return ProgramPacketSender().Send(packet, thread);
}

CCardPacket OwnCardPacket(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length) {
    return {destination, ThePositionState().GetOwnAddress(), opcode, subtype, length};
}

CCardPacket OwnCardPacket(uint16_t destination, uint8_t opcode, uint8_t subtype,
                          std::initializer_list<uint8_t> payload) {
    return {destination, ThePositionState().GetOwnAddress(), opcode, subtype, payload};
}
