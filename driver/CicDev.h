#pragma once

#include "cicdev/DeviceIoProtocol.h"
#include "driver/IKernelServices.h"
#include "driver/KernelTypes.h"
#include "platform/CardPacket.h"

#include <cstdint>
#include <memory>

// The card driver: one exclusive device over the interface card's control
// port, interrupt and 1 KB shared-memory window.

// Fixed resources of the card.
constexpr uint32_t kCicDevBusNumber = 0;
constexpr PHYSICAL_ADDRESS kCicDevPort = 0x300;
constexpr uint32_t kCicDevPortLength = 1;
constexpr uint32_t kCicDevIrqLevel = 5;
constexpr uint32_t kCicDevIrqVector = 5;
constexpr PHYSICAL_ADDRESS kCicDevWindow = 0xD0000;
constexpr uint32_t kCicDevWindowLength = 1024;

// Offsets in the shared-memory window.
constexpr uint32_t kCicDevTxOffset = 0;           // host -> card packet
constexpr uint32_t kCicDevRxOffset = 512;         // card -> host packet
constexpr uint32_t kCicDevCardFlagOffset = 1022;  // card -> host flag
constexpr uint32_t kCicDevHostFlagOffset = 1023;  // host -> card flag

// Flag values: card -> host 2 = a packet waits in the receive area, 1 = the
// card took the transmit packet; host -> card 2 = a packet waits in the
// transmit area, 1 = the host took the received packet.
constexpr uint8_t kCicDevFlagPacket = 2;
constexpr uint8_t kCicDevFlagTaken = 1;

constexpr int32_t kCicDevRingSize = 2048;
constexpr uint32_t kCicDevPoolTag = 0x206B6444;  // "Ddk "

// Device states.
constexpr uint8_t kCicDevStateClosed = 1;
constexpr uint8_t kCicDevStateReady = 2;
constexpr uint8_t kCicDevStateTxPending = 4;

constexpr const char* kCicDevDeviceName = "\\Device\\ovandra";
constexpr const char* kCicDevLinkName = "\\DosDevices\\cicdev";

// One per device, in this order.
struct CCicDevExtension : CDeviceExtensionBase {
    CDeviceObject* m_pDeviceObject = nullptr;
    CKInterrupt* m_pInterrupt = nullptr;
    KAFFINITY m_affinity = 0;
    uintptr_t m_controlPort = 0;           // translated address of the control port
    uint8_t* m_pWindowBase = nullptr;      // mapped shared-memory window
    uint8_t m_bPortMapped = 0;             // control port mapped into memory space
    uint8_t m_bMemoryMapped = 0;           // window mapped: register accesses, else port accesses
    uint8_t* m_pTxArea = nullptr;          // base + 0
    uint8_t* m_pRxArea = nullptr;          // base + 512
    uint8_t* m_pCardToHostFlag = nullptr;  // base + 1022
    uint8_t* m_pHostToCardFlag = nullptr;  // base + 1023
    std::unique_ptr<uint8_t[]> m_pRxRing;  // 2048 bytes of resident memory
    int32_t m_nRxWrite = 0;
    int32_t m_nRxRead = 0;
    int32_t m_nRxCount = 0;
    CKSpinLock m_readLock;  // guards the pending read
    CIrp* m_pPendingRead = nullptr;
    CKDpc m_dpc;
    uint8_t m_state = kCicDevStateClosed;  // only under the interrupt's synchronisation
    // Receive errors since the device was opened (interrupt's synchronisation).
    uint32_t m_nRxBadLength = 0;
    uint32_t m_nRxRingOverflow = 0;
};

// Load and unload, request routines.
NTSTATUS DriverEntry(CDriverObject* driver);
void CicDevUnload(CDriverObject* driver);
NTSTATUS CicDevOpen(CDeviceObject* device, CIrp* irp);
NTSTATUS CicDevClose(CDeviceObject* device, CIrp* irp);
NTSTATUS CicDevCleanup(CDeviceObject* device, CIrp* irp);
NTSTATUS CicDevIoCtl(CDeviceObject* device, CIrp* irp);
void CicDevStartIo(CDeviceObject* device, CIrp* irp);
void CicDevCancelRxIrp(CDeviceObject* device, CIrp* irp);
bool CicDevReportResUsage(CDriverObject* driver);
void CicDevUnReportResUsage(CDriverObject* driver);
uintptr_t CicDevGetMappedAddress(IKernelServices& kernel, PHYSICAL_ADDRESS address, uint32_t addressSpace,
                                 uint32_t length, uint8_t* mapped);

// Shared-memory exchange, interrupt and receive ring.
NTSTATUS CicDevMemWrite(CCicDevExtension* ext, const uint8_t* data, uint32_t length, bool toTransmit);
uint8_t CicDevGetAck(CCicDevExtension* ext);
void CicDevSendAck(CCicDevExtension* ext, uint8_t value);
bool CicDevIsr(CKInterrupt* interrupt, void* context);
void CicDevDpcStartRx(CKDpc* dpc, void* context);
NTSTATUS CicDevReadRxQueue(CCicDevExtension* ext, uint32_t length, int32_t start, uint8_t* output,
                           uint32_t* returned);
// Free bytes of the receive ring.
int32_t CicDevRxFreeSpace(const CCicDevExtension* ext);

// Context of the synchronised routines.
struct CCicDevSynchContext {
    CCicDevExtension* m_pExtension = nullptr;
    uint8_t m_state = 0;
    int32_t m_nCount = 0;  // ring packets, with the state
    // Taking a ring packet: the room of the destination, the destination
    // (the packet is copied while still synchronised) and what was taken.
    uint32_t m_nRoom = 0;
    uint8_t* m_pOutput = nullptr;
    int32_t m_nStart = 0;
    uint32_t m_nLength = 0;
    bool m_bTooSmall = false;
    CDeviceRxErrors* m_pErrors = nullptr;
};

bool CicDevSynchCritSetState(void* context);
bool CicDevSynchCritGetState(void* context);
bool CicDevSynchCritTxNotify(void* context);
bool CicDevSynchCritGetRxQueueInfo(void* context);
bool CicDevSynchCritResetRx(void* context);
bool CicDevSynchCritGetRxErrors(void* context);

// Convenience wrappers that run the routines above through the interrupt's
// synchronisation.
uint8_t CicDevGetState(CCicDevExtension* ext);
void CicDevSetState(CCicDevExtension* ext, uint8_t state);
CDeviceRxErrors CicDevGetRxErrors(CDeviceObject* device);

CCicDevExtension* CicDevExtensionOf(CDeviceObject* device);
