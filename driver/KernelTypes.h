#pragma once

#include "cicdev/NtStatus.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// The kernel objects the card driver works with: requests, device and driver
// objects, the deferred call, spin locks and resource descriptions. The
// services that act on them are in IKernelServices.

class IKernelServices;
struct CIrp;
struct CDeviceObject;
struct CDriverObject;
struct CKDpc;
class CKInterrupt;

using KIRQL = uint8_t;
using KAFFINITY = uint64_t;
using PHYSICAL_ADDRESS = uint64_t;

constexpr uint32_t FILE_DEVICE_UNKNOWN = 0x22;
constexpr uint32_t DO_BUFFERED_IO = 0x4;

// Address spaces a bus address translates into.
constexpr uint32_t kAddressSpaceMemory = 0;
constexpr uint32_t kAddressSpaceIo = 1;

enum class EInterfaceType : uint8_t { isa = 1 };

// The request kinds a driver installs routines for.
enum class EMajorFunction : uint8_t { create, close, cleanup, deviceControl, count };

using DriverDispatch = NTSTATUS (*)(CDeviceObject* device, CIrp* irp);
using DriverStartIo = void (*)(CDeviceObject* device, CIrp* irp);
using DriverUnload = void (*)(CDriverObject* driver);
using DriverCancel = void (*)(CDeviceObject* device, CIrp* irp);
using DriverInitialize = NTSTATUS (*)(CDriverObject* driver);
using InterruptServiceRoutine = bool (*)(CKInterrupt* interrupt, void* serviceContext);
using SynchronizeRoutine = bool (*)(void* synchronizeContext);
using DeferredRoutine = void (*)(CKDpc* dpc, void* deferredContext);

// An open of a device (one per client handle).
struct CFileObject {
    CDeviceObject* m_pDeviceObject = nullptr;
};

// An I/O request with a buffered system buffer: the input is copied in
// before dispatch; the first m_information bytes go back to the caller as
// output when the request completes.
struct CIrp {
    EMajorFunction m_majorFunction = EMajorFunction::deviceControl;
    uint32_t m_ioControlCode = 0;
    uint32_t m_inputBufferLength = 0;
    uint32_t m_outputBufferLength = 0;
    std::vector<uint8_t> m_systemBuffer;  // max(input, output) bytes
    CFileObject* m_pFileObject = nullptr;
    NTSTATUS m_status = STATUS_SUCCESS;  // completion status
    uint32_t m_information = 0;          // completion byte count
    bool m_bCancel = false;              // set and read under the cancel spin lock
    bool m_bPendingReturned = false;
    std::atomic<DriverCancel> m_cancelRoutine{nullptr};
    // Called by the I/O manager once the request is completed.
    std::function<void(const CIrp&)> m_completion;
    std::atomic<bool> m_bCompleted{false};

    uint8_t* SystemBuffer() { return m_systemBuffer.empty() ? nullptr : m_systemBuffer.data(); }
    std::span<const uint8_t> Output() const;
};

// Sets the cancel routine of a request and answers the previous one.
inline DriverCancel IoSetCancelRoutine(CIrp* irp, DriverCancel routine) {
    return irp->m_cancelRoutine.exchange(routine);
}
inline void IoMarkIrpPending(CIrp* irp) {
    irp->m_bPendingReturned = true;
}

// Base of a driver's per-device data.
struct CDeviceExtensionBase {
    virtual ~CDeviceExtensionBase() = default;
};

struct CDeviceObject {
    CDriverObject* m_pDriverObject = nullptr;
    std::string m_name;
    uint32_t m_deviceType = 0;
    bool m_bExclusive = false;
    uint32_t m_flags = 0;
    std::unique_ptr<CDeviceExtensionBase> m_pDeviceExtension;
    int m_nOpenCount = 0;  // kept by the I/O manager
};

struct CDriverObject {
    IKernelServices* m_pKernel = nullptr;
    std::array<DriverDispatch, static_cast<size_t>(EMajorFunction::count)> m_majorFunction{};
    DriverStartIo m_driverStartIo = nullptr;
    DriverUnload m_driverUnload = nullptr;
    CDeviceObject* m_pDeviceObject = nullptr;
};

// A deferred procedure call object; queued at most once at a time.
struct CKDpc {
    DeferredRoutine m_routine = nullptr;
    void* m_pContext = nullptr;
    bool m_bQueued = false;  // guarded by the kernel's deferred-call queue
};

struct CKSpinLock {
    std::mutex m_mutex;
};

// Resources a driver reports as used.
enum class EResourceType : uint8_t { interrupt, port, memory };
enum class EShareDisposition : uint8_t { deviceExclusive, driverExclusive, shared };

struct CPartialResource {
    EResourceType m_type = EResourceType::port;
    EShareDisposition m_share = EShareDisposition::driverExclusive;
    bool m_bLatched = false;   // interrupt
    bool m_bReadWrite = true;  // memory
    PHYSICAL_ADDRESS m_start = 0;
    uint32_t m_length = 0;
    uint32_t m_level = 0;   // interrupt
    uint32_t m_vector = 0;  // interrupt
    KAFFINITY m_affinity = 0;
};

struct CResourceList {
    EInterfaceType m_interfaceType = EInterfaceType::isa;
    uint32_t m_busNumber = 0;
    std::vector<CPartialResource> m_partial;
};
