#pragma once

#include "driver/CKInterrupt.h"
#include "driver/IIsaBusCard.h"
#include "driver/IKernelServices.h"
#include "driver/KernelTypes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Kernel services in user space for the card driver, and the I/O manager
// that opens its device and passes requests to it. The ISA bus holds one
// card. Nothing here wakes a thread: the card's interrupt runs the driver's
// service routine on the thread that raised it (or, when that thread holds
// the interrupt's lock, as soon as it lets go of it), and a deferred call
// runs on the thread that queued it as soon as that thread leaves the last
// interrupt section or spin lock it holds, as on one processor.
class CUserKernel final : public IKernelServices {
public:
    // Load steps that can be made to fail, to prove a failed load leaves
    // nothing behind.
    enum class EFault : uint8_t {
        none,
        createDevice,
        createLink,
        translatePort,
        mapWindow,
        pool,
        connectInterrupt,
    };

    CUserKernel();
    ~CUserKernel() override;
    CUserKernel(const CUserKernel&) = delete;
    CUserKernel& operator=(const CUserKernel&) = delete;

    void AttachCard(IIsaBusCard* card);
    void InjectFault(EFault fault) { m_fault = fault; }
    // Resources held by some other driver, for conflict checks.
    void ClaimForeignResources(const CResourceList& list);
    // When false a stall returns at once (the simulated card needs no time
    // to see a flag).
    void SetStallEnabled(bool enabled) { m_bStall = enabled; }
    // Every stall lasts at least this long. Lets a test see what happens
    // while a stall runs on a build slow enough to outlast the real one.
    void SetStallMinimum(uint32_t microseconds) { m_nStallMinimumUs = microseconds; }
    // From now on the calling thread's stalls are noted, not spent at once,
    // so what it does next that does not touch the device (answering a
    // request) overlaps the stall. Until a noted stall is over no request
    // is dispatched, no interrupt is served and no deferred call runs; an
    // interrupt the card raised meanwhile is served by EndDeferredStalls or
    // by the next thread that leaves the interrupt's section after the
    // stall. Routines synchronised with the interrupt still run (the answer
    // reads the receive error counts that way).
    void DeferStalls();
    // Ends DeferStalls: spends what is left of a noted stall, then serves
    // what the card raised and runs what was deferred meanwhile.
    void EndDeferredStalls();
    // Whether a noted stall is still being spent.
    bool NotedStallRunning() const;
    // What is left of a noted stall; zero once it is over.
    std::chrono::nanoseconds NotedStallLeft() const;
    // Called after every interrupt the driver served, on the serving thread
    // with the interrupt held: it may only note that something changed
    // (the daemon wakes its thread to look at the driver's transmit state).
    // Empty: nothing is called; once this returns the old hook is not.
    void SetInterruptServedHook(std::function<void()> hook) {
        std::lock_guard lock(m_hookLock);
        m_interruptServed = std::move(hook);
    }

    // I/O manager.
    NTSTATUS LoadDriver(DriverInitialize entry);
    void UnloadDriver();
    CDriverObject* Driver() { return m_pDriver.get(); }
    // Opens the device a link names; exclusive devices take one open.
    NTSTATUS CreateFile(const std::string& link, std::shared_ptr<CFileObject>* file);
    // Passes a device control to the driver. The completion runs exactly
    // once, possibly before this returns; the request is answered so a
    // caller may cancel it.
    std::shared_ptr<CIrp> DeviceIoControl(const std::shared_ptr<CFileObject>& file, uint32_t code,
                                          std::span<const uint8_t> input, uint32_t outputLength,
                                          std::function<void(const CIrp&)> completion);
    // Cancels a request: sets its cancel flag and runs its cancel routine.
    bool CancelIrp(CIrp* irp);
    // Closes a handle: cleanup, then close.
    void CloseFile(std::shared_ptr<CFileObject> file);
    // Runs the queued deferred calls (unless the caller holds a spin lock or
    // the interrupt) and waits until none runs on another thread.
    void FlushQueuedDpcs();

    // Inspection.
    bool HasDevice(const std::string& name) const;
    bool HasLink(const std::string& link) const;
    bool HasResourceReport(const CDriverObject* driver) const;
    size_t ResourceReports() const;
    size_t MappedWindows() const;
    bool HasInterrupt() const;
    uint64_t DoubleCompletions() const { return m_nDoubleCompletions; }
    uint64_t CompletionsWithCancelRoutine() const { return m_nCompletionsWithCancel; }
    uint64_t OutstandingRequests() const;

    // IKernelServices.
    bool ReportResourceUsage(CDriverObject* driver, const CResourceList& list, bool* conflict) override;
    NTSTATUS CreateDevice(CDriverObject* driver, std::unique_ptr<CDeviceExtensionBase> extension,
                          const std::string& name, uint32_t deviceType, bool exclusive,
                          CDeviceObject** device) override;
    void DeleteDevice(CDeviceObject* device) override;
    NTSTATUS CreateSymbolicLink(const std::string& link, const std::string& deviceName) override;
    NTSTATUS DeleteSymbolicLink(const std::string& link) override;
    uint32_t GetInterruptVector(EInterfaceType bus, uint32_t busNumber, uint32_t level, uint32_t vector,
                                KIRQL* irql, KAFFINITY* affinity) override;
    bool TranslateBusAddress(EInterfaceType bus, uint32_t busNumber, PHYSICAL_ADDRESS address,
                             uint32_t* addressSpace, PHYSICAL_ADDRESS* translated) override;
    uint8_t* MapIoSpace(PHYSICAL_ADDRESS address, size_t length) override;
    void UnmapIoSpace(uint8_t* base, size_t length) override;
    std::unique_ptr<uint8_t[]> AllocateNonPagedPool(size_t bytes, uint32_t tag) override;
    NTSTATUS ConnectInterrupt(CKInterrupt** interrupt, InterruptServiceRoutine isr, void* context,
                              uint32_t vector, KIRQL irql, KAFFINITY affinity, bool latched, bool shareVector,
                              bool floatingSave) override;
    void DisconnectInterrupt(CKInterrupt* interrupt) override;
    bool SynchronizeExecution(CKInterrupt* interrupt, SynchronizeRoutine routine, void* context) override;
    uint8_t ReadPortUchar(uintptr_t port) override;
    void WritePortUchar(uintptr_t port, uint8_t value) override;
    void WritePortBufferUchar(uintptr_t port, const uint8_t* buffer, size_t count) override;
    uint8_t ReadRegisterUchar(uint8_t* reg) override;
    void WriteRegisterUchar(uint8_t* reg, uint8_t value) override;
    void WriteRegisterBufferUchar(uint8_t* reg, const uint8_t* buffer, size_t count) override;
    void StallExecutionProcessor(uint32_t microseconds) override;
    void AcquireSpinLock(CKSpinLock& lock) override;
    void ReleaseSpinLock(CKSpinLock& lock) override;
    void AcquireCancelSpinLock() override;
    void ReleaseCancelSpinLock() override;
    void InitializeDpc(CKDpc* dpc, DeferredRoutine routine, void* context) override;
    bool InsertQueueDpc(CKDpc* dpc) override;
    void CompleteRequest(CIrp* irp) override;
    void StartNextPacket(CDeviceObject* device, bool cancelable) override;

private:
    // Runs the connected service routine of the card's interrupt line.
    void RaiseInterrupt(uint32_t level);
    // Takes the interrupt's lock as its owner; Release first serves what
    // was latched meanwhile.
    void AcquireInterrupt(CKInterrupt& interrupt);
    void ReleaseInterrupt(CKInterrupt& interrupt);
    void ServeInterrupt(CKInterrupt& interrupt);
    // Waits until a noted stall is over: before anything touches the device.
    void WaitOutNotedStall() const;
    // Whether the calling thread defers stalls and has one not yet spent.
    bool HoldingNotedStall() const;
    // The calling thread's level: above zero while it holds a spin lock or
    // an interrupt's lock or runs a deferred call. Lowering to zero runs the
    // queued deferred calls.
    void RaiseLevel();
    void LowerLevel(bool runDpcs = true);
    bool AtPassiveLevel() const;
    // Runs the deferred calls the calling thread queued, or, for a flush,
    // every queued one.
    void RunQueuedDpcs(bool everyThread = false);
    NTSTATUS Dispatch(CDeviceObject* device, EMajorFunction major, CIrp* irp);
    // Window offset of an address, or -1 when it is not in the card's window.
    long WindowOffset(uintptr_t address) const;
    std::shared_ptr<CIrp> NewIrp(const std::shared_ptr<CFileObject>& file, EMajorFunction major,
                                 std::function<void(const CIrp&)> completion);

    IIsaBusCard* m_pCard = nullptr;
    std::mutex m_hookLock;
    std::function<void()> m_interruptServed;
    EFault m_fault = EFault::none;
    std::atomic<bool> m_bStall{true};
    std::atomic<uint32_t> m_nStallMinimumUs{0};
    std::atomic<std::thread::id> m_deferringThread{};
    std::atomic<int64_t> m_nStallEnd{0};          // steady clock nanoseconds at which a noted stall ends
    CKInterrupt* m_pRaisedDuringStall = nullptr;  // the deferring thread's only

    mutable std::mutex m_objectsLock;  // devices, links, resources, mappings, requests
    std::vector<std::unique_ptr<CDeviceObject>> m_devices;
    std::map<std::string, std::string> m_links;
    std::map<const void*, CResourceList> m_resources;
    std::vector<CResourceList> m_foreignResources;
    size_t m_nMappedWindows = 0;
    std::map<const CIrp*, std::shared_ptr<CIrp>> m_outstanding;

    mutable std::mutex m_interruptsLock;
    std::vector<std::shared_ptr<CKInterrupt>> m_interrupts;
    CKInterrupt m_defaultSynch;  // synchronisation when no interrupt is connected

    std::mutex m_cancelLock;

    std::mutex m_dpcLock;
    std::condition_variable m_dpcSignal;
    // Each queued call keeps the thread that queued it: only that thread runs
    // it when leaving its sections, so a deferred call the card's interrupt
    // queued is never taken over by a thread that may then be held up while
    // the card goes on delivering packets into the ring.
    struct CQueuedDpc {
        CKDpc* m_pDpc;
        std::thread::id m_queuedBy;
    };
    std::deque<CQueuedDpc> m_dpcQueue;
    int m_nDpcsRunning = 0;
    bool m_bStopping = false;

    std::unique_ptr<CDriverObject> m_pDriver;
    std::atomic<uint64_t> m_nDoubleCompletions{0};
    std::atomic<uint64_t> m_nCompletionsWithCancel{0};
};
