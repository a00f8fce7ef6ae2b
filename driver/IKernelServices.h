#pragma once

#include "driver/KernelTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What the card driver asks of the operating system: resource reports,
// device and link names, bus translation and mapping, resident memory, the
// interrupt and synchronisation with it, port and register access, stalls,
// spin locks, the deferred call and request completion. The driver is written
// against this interface only; CUserKernel implements it in the daemon.
class IKernelServices {
public:
    virtual ~IKernelServices() = default;

    // Reports the driver's resources (an empty list withdraws the report).
    // Answers false when the report cannot be made; sets *conflict when
    // another driver already holds one of the resources.
    virtual bool ReportResourceUsage(CDriverObject* driver, const CResourceList& list, bool* conflict) = 0;

    virtual NTSTATUS CreateDevice(CDriverObject* driver, std::unique_ptr<CDeviceExtensionBase> extension,
                                  const std::string& name, uint32_t deviceType, bool exclusive,
                                  CDeviceObject** device) = 0;
    virtual void DeleteDevice(CDeviceObject* device) = 0;
    virtual NTSTATUS CreateSymbolicLink(const std::string& link, const std::string& deviceName) = 0;
    virtual NTSTATUS DeleteSymbolicLink(const std::string& link) = 0;

    // The system vector of a bus interrupt, with its IRQL and affinity.
    virtual uint32_t GetInterruptVector(EInterfaceType bus, uint32_t busNumber, uint32_t level,
                                        uint32_t vector, KIRQL* irql, KAFFINITY* affinity) = 0;
    // Translates a bus address; *addressSpace is memory or I/O on entry and
    // says where the translated address lies on return.
    virtual bool TranslateBusAddress(EInterfaceType bus, uint32_t busNumber, PHYSICAL_ADDRESS address,
                                     uint32_t* addressSpace, PHYSICAL_ADDRESS* translated) = 0;
    virtual uint8_t* MapIoSpace(PHYSICAL_ADDRESS address, size_t length) = 0;
    virtual void UnmapIoSpace(uint8_t* base, size_t length) = 0;
    // Resident memory; null when it cannot be had.
    virtual std::unique_ptr<uint8_t[]> AllocateNonPagedPool(size_t bytes, uint32_t tag) = 0;

    virtual NTSTATUS ConnectInterrupt(CKInterrupt** interrupt, InterruptServiceRoutine isr, void* context,
                                      uint32_t vector, KIRQL irql, KAFFINITY affinity, bool latched,
                                      bool shareVector, bool floatingSave) = 0;
    virtual void DisconnectInterrupt(CKInterrupt* interrupt) = 0;
    // Runs the routine while the interrupt service routine cannot run.
    virtual bool SynchronizeExecution(CKInterrupt* interrupt, SynchronizeRoutine routine, void* context) = 0;

    virtual uint8_t ReadPortUchar(uintptr_t port) = 0;
    virtual void WritePortUchar(uintptr_t port, uint8_t value) = 0;
    virtual void WritePortBufferUchar(uintptr_t port, const uint8_t* buffer, size_t count) = 0;
    virtual uint8_t ReadRegisterUchar(uint8_t* reg) = 0;
    virtual void WriteRegisterUchar(uint8_t* reg, uint8_t value) = 0;
    virtual void WriteRegisterBufferUchar(uint8_t* reg, const uint8_t* buffer, size_t count) = 0;
    virtual void StallExecutionProcessor(uint32_t microseconds) = 0;

    virtual void AcquireSpinLock(CKSpinLock& lock) = 0;
    virtual void ReleaseSpinLock(CKSpinLock& lock) = 0;
    // The I/O manager's cancel spin lock. A cancel routine is called with it
    // held and releases it.
    virtual void AcquireCancelSpinLock() = 0;
    virtual void ReleaseCancelSpinLock() = 0;

    virtual void InitializeDpc(CKDpc* dpc, DeferredRoutine routine, void* context) = 0;
    // Queues the deferred call; false when it is already queued.
    virtual bool InsertQueueDpc(CKDpc* dpc) = 0;

    // Hands a finished request back to the I/O manager. Called once per
    // request, with no spin lock held and its cancel routine removed.
    virtual void CompleteRequest(CIrp* irp) = 0;
    virtual void StartNextPacket(CDeviceObject* device, bool cancelable) = 0;
};
