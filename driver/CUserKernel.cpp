/*
 * Gives a driver the kernel services it calls, in an ordinary process and against an attached
 * card. A request becomes a CIrp that Dispatch hands to the driver's routine on the caller's
 * thread, and CompleteRequest ends it. The card raises interrupts through RaiseInterrupt, which
 * runs the service routine under the interrupt's lock. Deferred calls queued above passive level
 * wait until their thread drops back to it. Between DeferStalls and EndDeferredStalls a stall is
 * only noted, and later driver work waits until it has run out.
 */
#include "driver/CUserKernel.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace {

// The steady clock is not moved by changes of the system time, so stall ends kept in this unit
// stay comparable.
int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool RangesOverlap(const CPartialResource& a, const CPartialResource& b) {
    if (a.m_type != b.m_type) {
        return false;
    }
    if (a.m_type == EResourceType::interrupt) {
        return a.m_vector == b.m_vector;
    }
    // The ranges are half open: 0x300 with length 4 ends before 0x304, so a range starting at
    // 0x304 does not overlap it.
    return a.m_start < b.m_start + b.m_length && b.m_start < a.m_start + a.m_length;
}

bool Conflicts(const CResourceList& wanted, const CResourceList& held) {
    for (const CPartialResource& a : wanted.m_partial) {
        for (const CPartialResource& b : held.m_partial) {
            // An overlap is tolerated only if both sides declare the resource shared; one
            // exclusive claim is enough for a conflict.
            const bool bothShared =
                a.m_share == EShareDisposition::shared && b.m_share == EShareDisposition::shared;
            if (RangesOverlap(a, b) && !bothShared) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

namespace {

// The level of each thread in each kernel it is inside: entries exist only
// while above zero.
struct CThreadLevel {
    const void* m_pKernel;
    int m_nDepth;
};
// Being per thread, the list needs no lock, and the kernel pointer in each entry keeps several
// kernels in one process apart.
thread_local std::vector<CThreadLevel> t_levels;

// Null means the thread is at passive level in this kernel. The pointer holds only until t_levels
// next changes, as the vector may move its entries.
CThreadLevel* FindLevel(const void* kernel) {
    for (CThreadLevel& level : t_levels) {
        if (level.m_pKernel == kernel) {
            return &level;
        }
    }
    return nullptr;
}

}  // namespace

CUserKernel::CUserKernel() = default;

CUserKernel::~CUserKernel() {
    // The driver goes first, while the card still has its interrupt line, because its unload
    // routine may still use both. Once m_bStopping is set, no deferred call is queued or started.
    UnloadDriver();
    if (m_pCard != nullptr) {
        m_pCard->SetInterruptLine(nullptr);
    }
    std::lock_guard lock(m_dpcLock);
    m_bStopping = true;
}

// The card is not owned and must live as long as it is attached. The level is captured here, so
// each raise arrives with the number that connected interrupts are matched against.
void CUserKernel::AttachCard(IIsaBusCard* card) {
    m_pCard = card;
    if (card != nullptr) {
        const uint32_t level = card->InterruptLevel();
        card->SetInterruptLine([this, level] { RaiseInterrupt(level); });
    }
}

void CUserKernel::ClaimForeignResources(const CResourceList& list) {
    std::lock_guard lock(m_objectsLock);
    m_foreignResources.push_back(list);
}

// ---- I/O manager ----

NTSTATUS CUserKernel::LoadDriver(DriverInitialize entry) {
    if (m_pDriver != nullptr) {
        return STATUS_OBJECT_NAME_COLLISION;
    }
    m_pDriver = std::make_unique<CDriverObject>();
    m_pDriver->m_pKernel = this;
    const NTSTATUS status = entry(m_pDriver.get());
    if (!NT_SUCCESS(status)) {
        // The entry routine may have queued deferred calls before it failed; they must end before
        // the driver object is freed. The unload routine is not called in this case.
        FlushQueuedDpcs();
        m_pDriver.reset();
    }
    return status;
}

void CUserKernel::UnloadDriver() {
    if (m_pDriver == nullptr) {
        return;
    }
    if (m_pDriver->m_driverUnload != nullptr) {
        m_pDriver->m_driverUnload(m_pDriver.get());
    }
    // The unload routine itself may queue deferred calls, so the queue is drained after it and
    // before the driver object goes.
    FlushQueuedDpcs();
    m_pDriver.reset();
}

NTSTATUS CUserKernel::CreateFile(const std::string& link, std::shared_ptr<CFileObject>* file) {
    CDeviceObject* device = nullptr;
    {
        // The exclusive check and the count share one hold of the lock, so two threads opening the
        // device at once cannot both find it free.
        std::lock_guard lock(m_objectsLock);
        const auto found = m_links.find(link);
        if (found != m_links.end()) {
            for (const auto& candidate : m_devices) {
                if (candidate->m_name == found->second) {
                    device = candidate.get();
                }
            }
        }
        if (device == nullptr) {
            return STATUS_NO_SUCH_DEVICE;
        }
        if (device->m_bExclusive && device->m_nOpenCount > 0) {
            return STATUS_ACCESS_DENIED;
        }
        device->m_nOpenCount += 1;
    }
    // The lock is released before the driver runs, since completing the create request takes
    // m_objectsLock again. The open is already counted, which refuses a second client meanwhile.
    auto opened = std::make_shared<CFileObject>();
    opened->m_pDeviceObject = device;
    std::shared_ptr<CIrp> irp = NewIrp(opened, EMajorFunction::create, nullptr);
    const NTSTATUS status = Dispatch(device, EMajorFunction::create, irp.get());
    if (!NT_SUCCESS(status)) {
        // A refused open gives its count back and leaves the caller's file pointer untouched.
        std::lock_guard lock(m_objectsLock);
        device->m_nOpenCount -= 1;
        return status;
    }
    *file = std::move(opened);
    return status;
}

std::shared_ptr<CIrp> CUserKernel::DeviceIoControl(const std::shared_ptr<CFileObject>& file, uint32_t code,
                                                   std::span<const uint8_t> input, uint32_t outputLength,
                                                   std::function<void(const CIrp&)> completion) {
    std::shared_ptr<CIrp> irp = NewIrp(file, EMajorFunction::deviceControl, std::move(completion));
    irp->m_ioControlCode = code;
    irp->m_inputBufferLength = static_cast<uint32_t>(input.size());
    irp->m_outputBufferLength = outputLength;
    // Input and output share one buffer sized for the larger: 16 bytes in and 64 out give 64
    // bytes, the input first and zeros after it. The driver overwrites the input with its answer.
    irp->m_systemBuffer.assign(std::max<size_t>(input.size(), outputLength), 0);
    std::copy(input.begin(), input.end(), irp->m_systemBuffer.begin());
    // The driver may complete the request inside this call, so the completion can run on this
    // thread before the caller has the returned pointer. The dispatch status is not passed on; the
    // outcome is in the request.
    Dispatch(file->m_pDeviceObject, EMajorFunction::deviceControl, irp.get());
    return irp;
}

bool CUserKernel::CancelIrp(CIrp* irp) {
    AcquireCancelSpinLock();
    irp->m_bCancel = true;
    // Taking the routine out under the cancel lock lets one side win: either it is called here or
    // the driver has already removed it. In the second case the request merely stays marked as
    // cancelled and false is returned.
    const DriverCancel routine = IoSetCancelRoutine(irp, nullptr);
    if (routine == nullptr) {
        ReleaseCancelSpinLock();
        return false;
    }
    // The routine is entered with the cancel lock held and must release it, as nothing here does
    // so afterwards.
    routine(irp->m_pFileObject->m_pDeviceObject, irp);
    return true;
}

void CUserKernel::CloseFile(std::shared_ptr<CFileObject> file) {
    if (file == nullptr) {
        return;
    }
    CDeviceObject* device = file->m_pDeviceObject;
    std::shared_ptr<CIrp> cleanup = NewIrp(file, EMajorFunction::cleanup, nullptr);
    Dispatch(device, EMajorFunction::cleanup, cleanup.get());
    std::shared_ptr<CIrp> close = NewIrp(file, EMajorFunction::close, nullptr);
    Dispatch(device, EMajorFunction::close, close.get());
    // The open is given back only after the driver has handled cleanup and close, so an exclusive
    // device cannot be opened again in between.
    std::lock_guard lock(m_objectsLock);
    device->m_nOpenCount -= 1;
}

std::shared_ptr<CIrp> CUserKernel::NewIrp(const std::shared_ptr<CFileObject>& file, EMajorFunction major,
                                          std::function<void(const CIrp&)> completion) {
    auto irp = std::make_shared<CIrp>();
    irp->m_majorFunction = major;
    irp->m_pFileObject = file.get();
    irp->m_completion = std::move(completion);
    std::lock_guard lock(m_objectsLock);
    // This reference keeps a pending request alive while the driver holds a bare pointer to it,
    // even if the caller drops its own. The file is held by bare pointer only and must outlive the
    // request.
    m_outstanding.emplace(irp.get(), irp);
    return irp;
}

NTSTATUS CUserKernel::Dispatch(CDeviceObject* device, EMajorFunction major, CIrp* irp) {
    // Driver code must not start before a noted stall is over, whichever thread noted it.
    WaitOutNotedStall();
    const DriverDispatch routine = device->m_pDriverObject->m_majorFunction[static_cast<size_t>(major)];
    if (routine == nullptr) {
        // A request the driver has no routine for is still completed, so its completion runs and
        // it leaves m_outstanding.
        irp->m_status = STATUS_INVALID_DEVICE_REQUEST;
        irp->m_information = 0;
        CompleteRequest(irp);
        return STATUS_INVALID_DEVICE_REQUEST;
    }
    return routine(device, irp);
}

// At passive level this runs the calls queued by other threads too, then waits for those already
// running elsewhere. It must not be called from a deferred routine, whose own entry in
// m_nDpcsRunning would keep the wait from ending.
void CUserKernel::FlushQueuedDpcs() {
    if (AtPassiveLevel()) {
        RunQueuedDpcs(true);
    }
    std::unique_lock lock(m_dpcLock);
    m_dpcSignal.wait(lock, [this] { return m_nDpcsRunning == 0 && (m_dpcQueue.empty() || m_bStopping); });
}

bool CUserKernel::HasDevice(const std::string& name) const {
    std::lock_guard lock(m_objectsLock);
    return std::any_of(m_devices.begin(), m_devices.end(), [&](const auto& d) { return d->m_name == name; });
}

bool CUserKernel::HasLink(const std::string& link) const {
    std::lock_guard lock(m_objectsLock);
    return m_links.count(link) != 0;
}

bool CUserKernel::HasResourceReport(const CDriverObject* driver) const {
    std::lock_guard lock(m_objectsLock);
    return m_resources.count(driver) != 0;
}

size_t CUserKernel::ResourceReports() const {
    std::lock_guard lock(m_objectsLock);
    return m_resources.size();
}

size_t CUserKernel::MappedWindows() const {
    std::lock_guard lock(m_objectsLock);
    return m_nMappedWindows;
}

bool CUserKernel::HasInterrupt() const {
    std::lock_guard lock(m_interruptsLock);
    return !m_interrupts.empty();
}

uint64_t CUserKernel::OutstandingRequests() const {
    std::lock_guard lock(m_objectsLock);
    return m_outstanding.size();
}

// ---- kernel services ----

bool CUserKernel::ReportResourceUsage(CDriverObject* driver, const CResourceList& list, bool* conflict) {
    std::lock_guard lock(m_objectsLock);
    *conflict = false;
    // An empty list withdraws the driver's earlier claim.
    if (list.m_partial.empty()) {
        m_resources.erase(driver);
        return true;
    }
    for (const CResourceList& held : m_foreignResources) {
        *conflict = *conflict || Conflicts(list, held);
    }
    for (const auto& [owner, held] : m_resources) {
        // The driver's own earlier report is left out, so it may report again with a changed list.
        if (owner != driver) {
            *conflict = *conflict || Conflicts(list, held);
        }
    }
    // The list is recorded even when it conflicts, and the result is true either way; the caller
    // has to look at the conflict flag.
    m_resources[driver] = list;
    return true;
}

NTSTATUS CUserKernel::CreateDevice(CDriverObject* driver, std::unique_ptr<CDeviceExtensionBase> extension,
                                   const std::string& name, uint32_t deviceType, bool exclusive,
                                   CDeviceObject** device) {
    // With this fault set the call fails before anything is created, leaving the caller nothing to
    // undo.
    if (m_fault == EFault::createDevice) {
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    std::lock_guard lock(m_objectsLock);
    for (const auto& existing : m_devices) {
        if (existing->m_name == name) {
            return STATUS_OBJECT_NAME_COLLISION;
        }
    }
    auto created = std::make_unique<CDeviceObject>();
    created->m_pDriverObject = driver;
    created->m_name = name;
    created->m_deviceType = deviceType;
    created->m_bExclusive = exclusive;
    created->m_pDeviceExtension = std::move(extension);
    *device = created.get();
    driver->m_pDeviceObject = created.get();
    // The list owns the device and with it the extension; the pointers given to the caller and the
    // driver are good until DeleteDevice.
    m_devices.push_back(std::move(created));
    return STATUS_SUCCESS;
}

void CUserKernel::DeleteDevice(CDeviceObject* device) {
    if (device == nullptr) {
        return;
    }
    // No deferred call may still run against the device's data.
    FlushQueuedDpcs();
    std::lock_guard lock(m_objectsLock);
    std::erase_if(m_devices, [device](const auto& d) { return d.get() == device; });
}

NTSTATUS CUserKernel::CreateSymbolicLink(const std::string& link, const std::string& deviceName) {
    if (m_fault == EFault::createLink) {
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    std::lock_guard lock(m_objectsLock);
    // An existing link is kept and the new one refused. The device name is not looked up until
    // CreateFile follows the link.
    if (!m_links.emplace(link, deviceName).second) {
        return STATUS_OBJECT_NAME_COLLISION;
    }
    return STATUS_SUCCESS;
}

NTSTATUS CUserKernel::DeleteSymbolicLink(const std::string& link) {
    std::lock_guard lock(m_objectsLock);
    return m_links.erase(link) != 0 ? STATUS_SUCCESS : STATUS_NO_SUCH_DEVICE;
}

// The vector is the bus level unchanged, which is what lets RaiseInterrupt find a connected
// interrupt by the card's level.
uint32_t CUserKernel::GetInterruptVector(EInterfaceType /*bus*/, uint32_t /*busNumber*/, uint32_t level,
                                         uint32_t /*vector*/, KIRQL* irql, KAFFINITY* affinity) {
    *irql = static_cast<KIRQL>(level);
    *affinity = 1;
    return level;
}

bool CUserKernel::TranslateBusAddress(EInterfaceType bus, uint32_t busNumber, PHYSICAL_ADDRESS address,
                                      uint32_t* addressSpace, PHYSICAL_ADDRESS* translated) {
    // Only ISA bus 0 exists here. Its addresses translate to themselves and the address space is
    // left as it was passed in.
    if (bus != EInterfaceType::isa || busNumber != 0) {
        return false;
    }
    if (*addressSpace == kAddressSpaceIo && m_fault == EFault::translatePort) {
        return false;
    }
    *translated = address;
    return true;
}

uint8_t* CUserKernel::MapIoSpace(PHYSICAL_ADDRESS address, size_t length) {
    if (m_fault == EFault::mapWindow || m_pCard == nullptr) {
        return nullptr;
    }
    // The whole range must lie in the window. With 1024 bytes at 0xD0000, 512 bytes from 0xD0200
    // end exactly at 0xD0400 and are mapped, while 513 are refused.
    if (address < m_pCard->WindowAddress() ||
        address + length > m_pCard->WindowAddress() + m_pCard->WindowLength()) {
        return nullptr;
    }
    std::lock_guard lock(m_objectsLock);
    m_nMappedWindows += 1;
    // The result points into the card's own window memory; WindowOffset later turns such an
    // address back into an offset, so that accesses go through the card.
    return m_pCard->Window() + (address - m_pCard->WindowAddress());
}

void CUserKernel::UnmapIoSpace(uint8_t* base, size_t /*length*/) {
    if (base == nullptr) {
        return;
    }
    std::lock_guard lock(m_objectsLock);
    if (m_nMappedWindows > 0) {
        m_nMappedWindows -= 1;
    }
}

std::unique_ptr<uint8_t[]> CUserKernel::AllocateNonPagedPool(size_t bytes, uint32_t /*tag*/) {
    if (m_fault == EFault::pool) {
        return nullptr;
    }
    // The memory comes back zeroed, and the caller owns it.
    return std::make_unique<uint8_t[]>(bytes);
}

NTSTATUS CUserKernel::ConnectInterrupt(CKInterrupt** interrupt, InterruptServiceRoutine isr, void* context,
                                       uint32_t vector, KIRQL /*irql*/, KAFFINITY /*affinity*/,
                                       bool /*latched*/, bool /*shareVector*/, bool /*floatingSave*/) {
    if (m_fault == EFault::connectInterrupt) {
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    auto connected = std::make_shared<CKInterrupt>();
    connected->m_isr = isr;
    connected->m_pContext = context;
    connected->m_vector = vector;
    *interrupt = connected.get();
    // The caller's pointer is set before the interrupt is listed, because the card may raise it as
    // soon as it can be found.
    std::lock_guard lock(m_interruptsLock);
    m_interrupts.push_back(std::move(connected));
    return STATUS_SUCCESS;
}

void CUserKernel::DisconnectInterrupt(CKInterrupt* interrupt) {
    std::shared_ptr<CKInterrupt> removed;
    {
        std::lock_guard lock(m_interruptsLock);
        const auto found = std::find_if(m_interrupts.begin(), m_interrupts.end(),
                                        [interrupt](const auto& i) { return i.get() == interrupt; });
        if (found == m_interrupts.end()) {
            return;
        }
        removed = std::move(*found);
        m_interrupts.erase(found);
    }
    // Waits for a service routine in progress; none runs afterwards.
    AcquireInterrupt(*removed);
    // A thread that found the interrupt before it left the list may still get to ServeInterrupt;
    // this flag makes it skip the service routine. Clearing the latch keeps the release below from
    // serving a raise left over.
    removed->m_bConnected = false;
    removed->m_bLatched = false;
    ReleaseInterrupt(*removed);
}

void CUserKernel::RaiseInterrupt(uint32_t level) {
    std::shared_ptr<CKInterrupt> interrupt;
    {
        std::lock_guard lock(m_interruptsLock);
        for (const auto& connected : m_interrupts) {
            if (connected->m_vector == level) {
                // The shared pointer keeps the interrupt alive after the list's lock is released,
                // even if it is disconnected meanwhile.
                interrupt = connected;
            }
        }
    }
    if (interrupt == nullptr) {
        // Nothing is connected: the line drops unserved.
        if (m_pCard != nullptr) {
            // The simulated card sends no further event until the last one is reported served, so
            // this is needed even with no service routine.
            m_pCard->InterruptServed();
        }
        return;
    }
    // This happens when the driver writes the card's flag inside SynchronizeExecution and the card
    // raises within that write. Taking the interrupt's lock again would block the thread on
    // itself.
    if (interrupt->m_owner.load() == std::this_thread::get_id()) {
        // The raising thread keeps the service routine out: it runs when
        // that thread lets go of the interrupt.
        interrupt->m_bLatched = true;
        return;
    }
    AcquireInterrupt(*interrupt);
    ServeInterrupt(*interrupt);
    ReleaseInterrupt(*interrupt);
}

void CUserKernel::AcquireInterrupt(CKInterrupt& interrupt) {
    // The level goes up before the lock is taken, so a deferred call queued while it is held
    // cannot run on this thread until after the release.
    RaiseLevel();
    interrupt.m_lock.lock();
    interrupt.m_owner.store(std::this_thread::get_id());
}

void CUserKernel::ReleaseInterrupt(CKInterrupt& interrupt) {
    // The latch stays set here, so whoever next releases the interrupt after the stall serves it,
    // be it EndDeferredStalls or another thread.
    if (interrupt.m_bLatched && HoldingNotedStall()) {
        // Served once the stall is over.
        m_pRaisedDuringStall = &interrupt;
        interrupt.m_owner.store(std::thread::id());
        interrupt.m_lock.unlock();
        LowerLevel();
        return;
    }
    // Serving may make the card raise again; it is latched and served here.
    while (interrupt.m_bLatched) {
        interrupt.m_bLatched = false;
        ServeInterrupt(interrupt);
    }
    // The owner is cleared before the unlock; done afterwards, it could wipe out the id of the
    // thread that took the lock next.
    interrupt.m_owner.store(std::thread::id());
    interrupt.m_lock.unlock();
    LowerLevel();
}

// The caller holds the interrupt, so its service routine never runs on two threads at once.
void CUserKernel::ServeInterrupt(CKInterrupt& interrupt) {
    WaitOutNotedStall();
    if (interrupt.m_bConnected && interrupt.m_isr != nullptr) {
        interrupt.m_isr(&interrupt, interrupt.m_pContext);
        std::lock_guard lock(m_hookLock);
        if (m_interruptServed) {
            m_interruptServed();
        }
    }
    if (m_pCard != nullptr) {
        // Reported even if the service routine was skipped, or the card would go on waiting. The
        // card may raise its next event inside this call, which is then latched because this
        // thread is the owner.
        m_pCard->InterruptServed();
    }
}

bool CUserKernel::SynchronizeExecution(CKInterrupt* interrupt, SynchronizeRoutine routine, void* context) {
    // Without an interrupt the routines still exclude one another through the default object, but
    // no service routine is kept out.
    CKInterrupt& synch = interrupt != nullptr ? *interrupt : m_defaultSynch;
    AcquireInterrupt(synch);
    const bool result = routine(context);
    ReleaseInterrupt(synch);
    return result;
}

// Gives -1 for an address outside the window: with 1024 bytes, base + 1023 gives 1023 and base +
// 1024 gives -1.
long CUserKernel::WindowOffset(uintptr_t address) const {
    if (m_pCard == nullptr) {
        return -1;
    }
    const auto base = reinterpret_cast<uintptr_t>(m_pCard->Window());
    if (address < base || address >= base + m_pCard->WindowLength()) {
        return -1;
    }
    return static_cast<long>(address - base);
}

// Port and register accesses both end here: the number is first compared with the control port,
// then tried as an address in the mapped window. Reads that hit neither, or find no card, give
// 0xFF.
uint8_t CUserKernel::ReadPortUchar(uintptr_t port) {
    if (m_pCard == nullptr) {
        return 0xFF;
    }
    if (port == m_pCard->PortAddress()) {
        return m_pCard->ReadPort();
    }
    const long offset = WindowOffset(port);
    return offset >= 0 ? m_pCard->ReadWindow(static_cast<size_t>(offset)) : 0xFF;
}

void CUserKernel::WritePortUchar(uintptr_t port, uint8_t value) {
    if (m_pCard == nullptr) {
        return;
    }
    if (port == m_pCard->PortAddress()) {
        m_pCard->WritePort(value);
        return;
    }
    const long offset = WindowOffset(port);
    if (offset >= 0) {
        m_pCard->WriteWindow(static_cast<size_t>(offset), value);
    }
}

void CUserKernel::WritePortBufferUchar(uintptr_t port, const uint8_t* buffer, size_t count) {
    // Only the start is checked here; the card cuts the count at the window's end. With no card
    // attached the offset is -1 and nothing is written.
    const long offset = WindowOffset(port);
    if (offset >= 0) {
        m_pCard->WriteWindowBuffer(static_cast<size_t>(offset), buffer, count);
    }
}

uint8_t CUserKernel::ReadRegisterUchar(uint8_t* reg) {
    return ReadPortUchar(reinterpret_cast<uintptr_t>(reg));
}

void CUserKernel::WriteRegisterUchar(uint8_t* reg, uint8_t value) {
    WritePortUchar(reinterpret_cast<uintptr_t>(reg), value);
}

void CUserKernel::WriteRegisterBufferUchar(uint8_t* reg, const uint8_t* buffer, size_t count) {
    WritePortBufferUchar(reinterpret_cast<uintptr_t>(reg), buffer, count);
}

void CUserKernel::StallExecutionProcessor(uint32_t microseconds) {
    if (!m_bStall) {
        return;
    }
    // The longer of the request and the configured minimum counts: 5 microseconds asked with a
    // minimum of 20 give 20000 ns. Widening to 64 bits first keeps the product from overflowing.
    const int64_t end =
        SteadyNanoseconds() + int64_t{std::max(microseconds, m_nStallMinimumUs.load())} * 1000;
    if (m_deferringThread.load() == std::this_thread::get_id()) {
        // Only this thread writes the end, so it can only grow here.
        if (end > m_nStallEnd.load()) {
            m_nStallEnd.store(end);
        }
        return;
    }
    // Other threads spin through the stall, as the driver expects the time to have passed on
    // return.
    while (SteadyNanoseconds() < end) {
    }
}

void CUserKernel::DeferStalls() {
    // There is one slot, so one thread at a time can defer. The same thread must call
    // EndDeferredStalls, which ignores others.
    m_deferringThread.store(std::this_thread::get_id());
}

void CUserKernel::EndDeferredStalls() {
    if (m_deferringThread.load() != std::this_thread::get_id()) {
        return;
    }
    // Deferring ends before the wait, so that HoldingNotedStall is false below; otherwise the
    // interrupt and the deferred calls could be put off once more.
    m_deferringThread.store(std::thread::id());
    WaitOutNotedStall();
    CKInterrupt* raised = std::exchange(m_pRaisedDuringStall, nullptr);
    if (raised != nullptr) {
        // Serves the interrupt if no other thread has since; leaving the
        // section runs the deferred calls.
        AcquireInterrupt(*raised);
        ReleaseInterrupt(*raised);
    } else if (AtPassiveLevel()) {
        RunQueuedDpcs();
    }
}

bool CUserKernel::NotedStallRunning() const {
    return SteadyNanoseconds() < m_nStallEnd.load();
}

std::chrono::nanoseconds CUserKernel::NotedStallLeft() const {
    // A stall already over gives zero, not a negative time.
    return std::chrono::nanoseconds(std::max<int64_t>(m_nStallEnd.load() - SteadyNanoseconds(), 0));
}

void CUserKernel::WaitOutNotedStall() const {
    // The end is read once, so a stall extended during the wait is not followed. The value is
    // shared, so threads that noted no stall are held back too.
    const int64_t end = m_nStallEnd.load();
    while (SteadyNanoseconds() < end) {
    }
}

bool CUserKernel::HoldingNotedStall() const {
    // True only for the deferring thread, which may put work off because EndDeferredStalls picks
    // it up. Another thread has no such later point and waits the stall out instead.
    return m_deferringThread.load() == std::this_thread::get_id() && NotedStallRunning();
}

void CUserKernel::AcquireSpinLock(CKSpinLock& lock) {
    RaiseLevel();
    lock.m_mutex.lock();
}

void CUserKernel::ReleaseSpinLock(CKSpinLock& lock) {
    // The mutex is freed before the level drops, because LowerLevel may run deferred calls that
    // take this same lock.
    lock.m_mutex.unlock();
    LowerLevel();
}

void CUserKernel::AcquireCancelSpinLock() {
    RaiseLevel();
    m_cancelLock.lock();
}

void CUserKernel::ReleaseCancelSpinLock() {
    m_cancelLock.unlock();
    LowerLevel();
}

void CUserKernel::InitializeDpc(CKDpc* dpc, DeferredRoutine routine, void* context) {
    std::lock_guard lock(m_dpcLock);
    dpc->m_routine = routine;
    dpc->m_pContext = context;
    dpc->m_bQueued = false;
}

bool CUserKernel::InsertQueueDpc(CKDpc* dpc) {
    {
        std::lock_guard lock(m_dpcLock);
        // A call already waiting is not queued twice, so two inserts before it runs give one run,
        // and the second returns false.
        if (dpc->m_bQueued || m_bStopping) {
            return false;
        }
        dpc->m_bQueued = true;
        // The thread's id is kept because, outside a flush, each thread runs only the calls it
        // queued itself.
        m_dpcQueue.push_back({dpc, std::this_thread::get_id()});
    }
    // At passive level no later LowerLevel would pick the call up, so it runs before this returns.
    if (AtPassiveLevel()) {
        RunQueuedDpcs();
    }
    return true;
}

void CUserKernel::RaiseLevel() {
    CThreadLevel* level = FindLevel(this);
    if (level == nullptr) {
        t_levels.push_back({this, 1});
    } else {
        level->m_nDepth += 1;
    }
}

void CUserKernel::LowerLevel(bool runDpcs) {
    CThreadLevel* level = FindLevel(this);
    if (level == nullptr) {
        return;
    }
    // Sections nest: going from 2 to 1 changes nothing else, and only the step to 0 removes the
    // entry and runs what was queued meanwhile.
    level->m_nDepth -= 1;
    if (level->m_nDepth > 0) {
        return;
    }
    std::erase_if(t_levels, [this](const CThreadLevel& l) { return l.m_pKernel == this; });
    if (runDpcs) {
        RunQueuedDpcs();
    }
}

bool CUserKernel::AtPassiveLevel() const {
    return FindLevel(this) == nullptr;
}

void CUserKernel::RunQueuedDpcs(bool everyThread) {
    if (HoldingNotedStall()) {
        return;  // run by EndDeferredStalls
    }
    WaitOutNotedStall();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(m_dpcLock);
    while (!m_bStopping) {
        // Picks the oldest entry that this thread may run. The search starts over after each call,
        // since the queue may have changed while the lock was released.
        const auto next = std::find_if(m_dpcQueue.begin(), m_dpcQueue.end(), [&](const CQueuedDpc& queued) {
            return everyThread || queued.m_queuedBy == self;
        });
        if (next == m_dpcQueue.end()) {
            break;
        }
        CKDpc* dpc = next->m_pDpc;
        m_dpcQueue.erase(next);
        // Cleared before the routine runs, so the routine or an interrupt during it can queue the
        // same call again.
        dpc->m_bQueued = false;
        // Copied under the lock, as the object may be initialized or queued again once the lock is
        // released.
        const DeferredRoutine routine = dpc->m_routine;
        void* context = dpc->m_pContext;
        // The call has left the queue but is not finished; this count is what makes
        // FlushQueuedDpcs wait for it.
        m_nDpcsRunning += 1;
        lock.unlock();
        // Runs above passive level, so what it queues runs in this loop.
        RaiseLevel();
        routine(dpc, context);
        // Lowered without running the queue, since this loop takes the next call itself instead of
        // nesting deeper for each one.
        LowerLevel(false);
        lock.lock();
        m_nDpcsRunning -= 1;
    }
    m_dpcSignal.notify_all();
}

void CUserKernel::CompleteRequest(CIrp* irp) {
    // The exchange lets one caller through, so a request completed from two threads has its
    // completion run once; the others are just counted.
    if (irp->m_bCompleted.exchange(true)) {
        m_nDoubleCompletions += 1;
        return;
    }
    // Counts requests completed while a cancel routine is still set, where CancelIrp could yet
    // find and call it.
    if (irp->m_cancelRoutine.load() != nullptr) {
        m_nCompletionsWithCancel += 1;
    }
    std::function<void(const CIrp&)> completion = std::move(irp->m_completion);
    std::shared_ptr<CIrp> keep;
    {
        std::lock_guard lock(m_objectsLock);
        const auto found = m_outstanding.find(irp);
        if (found != m_outstanding.end()) {
            // Holds the request until the completion returns, as the table's reference may have
            // been the last. After that the driver must not touch it.
            keep = std::move(found->second);
            m_outstanding.erase(found);
        }
    }
    // Runs with m_objectsLock released, so the completion may itself issue a new request.
    if (completion) {
        completion(*irp);
    }
}

void CUserKernel::StartNextPacket(CDeviceObject* /*device*/, bool /*cancelable*/) {
    // The driver never queues requests to its start-I/O routine.
}
