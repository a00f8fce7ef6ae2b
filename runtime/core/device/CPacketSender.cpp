#include "runtime/core/device/CPacketSender.h"

#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CKelvoThread.h"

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
