// Loading and unloading, the request routines, the device controls and the
// pending read of the card driver.
#include "driver/CicDev.h"

#include <cstring>

namespace {

// Loads and unloads the card driver and serves its requests. Loading claims the resources, creates
// the device and its link, maps port and window, allocates the ring and connects the interrupt
// last; unloading disconnects the interrupt before it undoes the rest. A send copies a packet into
// the window and signals the card, while a read first tries the ring and otherwise waits in a
// single pending slot. The deferred call, a cancel or the cleanup empties that slot, and whichever
// takes the read out completes it.
IKernelServices& KernelOf(CDeviceObject* device) {
    return *device->m_pDriverObject->m_pKernel;
}

// Returns the status from its parameter, because the request must not be read again once
// CompleteRequest has handed it back. The caller must own the request and hold no spin lock.
NTSTATUS Complete(CDeviceObject* device, CIrp* irp, NTSTATUS status, uint32_t information) {
    irp->m_status = status;
    irp->m_information = information;
    KernelOf(device).CompleteRequest(irp);
    return status;
}

// Bus translation may have placed the port in memory space; m_controlPort is then a mapped
// register address and needs a register write.
void WriteControlPort(CCicDevExtension* ext, IKernelServices& kernel, uint8_t value) {
    if (ext->m_bPortMapped != 0) {
        kernel.WriteRegisterUchar(reinterpret_cast<uint8_t*>(ext->m_controlPort), value);
    } else {
        kernel.WritePortUchar(ext->m_controlPort, value);
    }
}

// Undoes a partly done load, in reverse order of the steps.
void UnwindLoad(CDriverObject* driver, CCicDevExtension* ext) {
    // The interrupt is not disconnected here, so this may run only while none is connected;
    // otherwise the interrupt routine could use the ring and window after they are gone.
    IKernelServices& kernel = *driver->m_pKernel;
    ext->m_pRxRing.reset();
    // An address that stayed in I/O space was never mapped, so the mapped byte decides whether
    // there is anything to unmap.
    if (ext->m_pWindowBase != nullptr && ext->m_bMemoryMapped != 0) {
        kernel.UnmapIoSpace(ext->m_pWindowBase, kCicDevWindowLength);
    }
    if (ext->m_controlPort != 0 && ext->m_bPortMapped != 0) {
        kernel.UnmapIoSpace(reinterpret_cast<uint8_t*>(ext->m_controlPort), kCicDevPortLength);
    }
    ext->m_pWindowBase = nullptr;
    ext->m_controlPort = 0;
    CicDevUnReportResUsage(driver);
    kernel.DeleteSymbolicLink(kCicDevLinkName);
    // The extension belongs to the device, so ext must not be used after this call.
    kernel.DeleteDevice(driver->m_pDeviceObject);
    driver->m_pDeviceObject = nullptr;
}

}  // namespace

CCicDevExtension* CicDevExtensionOf(CDeviceObject* device) {
    return static_cast<CCicDevExtension*>(device->m_pDeviceExtension.get());
}

NTSTATUS DriverEntry(CDriverObject* driver) {
    IKernelServices& kernel = *driver->m_pKernel;
    // Claimed first, so that a conflict ends the load before anything else has to be undone.
    if (!CicDevReportResUsage(driver)) {
        return STATUS_INSUFFICIENT_RESOURCES;
    }

    driver->m_majorFunction[static_cast<size_t>(EMajorFunction::create)] = CicDevOpen;
    driver->m_majorFunction[static_cast<size_t>(EMajorFunction::close)] = CicDevClose;
    driver->m_majorFunction[static_cast<size_t>(EMajorFunction::cleanup)] = CicDevCleanup;
    driver->m_majorFunction[static_cast<size_t>(EMajorFunction::deviceControl)] = CicDevIoCtl;
    driver->m_driverUnload = CicDevUnload;
    driver->m_driverStartIo = CicDevStartIo;

    CDeviceObject* device = nullptr;
    NTSTATUS status = kernel.CreateDevice(driver, std::make_unique<CCicDevExtension>(), kCicDevDeviceName,
                                          FILE_DEVICE_UNKNOWN, true, &device);
    if (!NT_SUCCESS(status)) {
        CicDevUnReportResUsage(driver);
        return status;
    }
    device->m_flags |= DO_BUFFERED_IO;
    status = kernel.CreateSymbolicLink(kCicDevLinkName, kCicDevDeviceName);
    // UnwindLoad does not fit here, because it would also delete the link that this load failed to
    // create.
    if (!NT_SUCCESS(status)) {
        kernel.DeleteDevice(device);
        driver->m_pDeviceObject = nullptr;
        CicDevUnReportResUsage(driver);
        return status;
    }

    CCicDevExtension* ext = CicDevExtensionOf(device);
    // The exchange routines find the kernel services through this pointer, so it must be set
    // before the interrupt or a request can run.
    ext->m_pDeviceObject = device;
    ext->m_state = kCicDevStateClosed;

    KIRQL irql = 0;
    KAFFINITY affinity = 0;
    const uint32_t vector = kernel.GetInterruptVector(EInterfaceType::isa, kCicDevBusNumber, kCicDevIrqLevel,
                                                      kCicDevIrqVector, &irql, &affinity);
    ext->m_affinity = affinity;

    ext->m_controlPort =
        CicDevGetMappedAddress(kernel, kCicDevPort, kAddressSpaceIo, kCicDevPortLength, &ext->m_bPortMapped);
    const uintptr_t window = CicDevGetMappedAddress(kernel, kCicDevWindow, kAddressSpaceMemory,
                                                    kCicDevWindowLength, &ext->m_bMemoryMapped);
    ext->m_pWindowBase = reinterpret_cast<uint8_t*>(window);
    // One of the two may have succeeded; UnwindLoad checks each address before unmapping it.
    if (ext->m_controlPort == 0 || ext->m_pWindowBase == nullptr) {
        UnwindLoad(driver, ext);
        return STATUS_UNSUCCESSFUL;
    }
    ext->m_pTxArea = ext->m_pWindowBase + kCicDevTxOffset;
    ext->m_pRxArea = ext->m_pWindowBase + kCicDevRxOffset;
    ext->m_pCardToHostFlag = ext->m_pWindowBase + kCicDevCardFlagOffset;
    ext->m_pHostToCardFlag = ext->m_pWindowBase + kCicDevHostFlagOffset;

    ext->m_pRxRing = kernel.AllocateNonPagedPool(kCicDevRingSize, kCicDevPoolTag);
    if (ext->m_pRxRing == nullptr) {
        UnwindLoad(driver, ext);
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    std::memset(ext->m_pRxRing.get(), 0, kCicDevRingSize);
    ext->m_nRxWrite = 0;
    ext->m_nRxRead = 0;
    ext->m_nRxCount = 0;
    // The ring, its indices and the deferred call must be ready before the interrupt is connected,
    // as the interrupt routine may use them at once.
    kernel.InitializeDpc(&ext->m_dpc, CicDevDpcStartRx, ext);

    status = kernel.ConnectInterrupt(&ext->m_pInterrupt, CicDevIsr, device, vector, irql, affinity, true,
                                     false, false);
    if (!NT_SUCCESS(status)) {
        ext->m_pInterrupt = nullptr;
        UnwindLoad(driver, ext);
        return status;
    }
    return STATUS_SUCCESS;
}

// Translation may move the address into the other space, so the updated addressSpace decides
// whether the translated address is returned as it is or mapped first. Zero means that translation
// or mapping failed. *mapped becomes 1 only after a successful mapping, and later tells the access
// and unmap code which kind of address it holds.
uintptr_t CicDevGetMappedAddress(IKernelServices& kernel, PHYSICAL_ADDRESS address, uint32_t addressSpace,
                                 uint32_t length, uint8_t* mapped) {
    *mapped = 0;
    PHYSICAL_ADDRESS translated = 0;
    if (!kernel.TranslateBusAddress(EInterfaceType::isa, kCicDevBusNumber, address, &addressSpace,
                                    &translated)) {
        return 0;
    }
    if (addressSpace == kAddressSpaceIo) {
        return static_cast<uintptr_t>(translated);
    }
    uint8_t* base = kernel.MapIoSpace(translated, length);
    if (base != nullptr) {
        *mapped = 1;
    }
    return reinterpret_cast<uintptr_t>(base);
}

bool CicDevReportResUsage(CDriverObject* driver) {
    CResourceList list;
    list.m_interfaceType = EInterfaceType::isa;
    list.m_busNumber = kCicDevBusNumber;

    // Interrupt (shared, latched, level 5, vector 5, affinity 0), control
    // port (0x300, 1 byte) and window (0xD0000, 1024 bytes, read/write).
    list.m_partial = {
        {EResourceType::interrupt, EShareDisposition::shared, true, false, 0, 0, kCicDevIrqLevel,
         kCicDevIrqVector, 0},
        {EResourceType::port, EShareDisposition::driverExclusive, false, false, kCicDevPort,
         kCicDevPortLength, 0, 0, 0},
        {EResourceType::memory, EShareDisposition::driverExclusive, false, true, kCicDevWindow,
         kCicDevWindowLength, 0, 0, 0},
    };

    bool conflict = false;
    if (!driver->m_pKernel->ReportResourceUsage(driver, list, &conflict)) {
        return false;
    }
    if (conflict) {
        // The report itself was made even though it conflicts, so it has to be withdrawn before
        // the load fails.
        CicDevUnReportResUsage(driver);
        return false;
    }
    return true;
}

void CicDevUnReportResUsage(CDriverObject* driver) {
    bool conflict = false;
    driver->m_pKernel->ReportResourceUsage(driver, CResourceList{}, &conflict);
}

// The state is closed while the ring is emptied, so a send arriving in that time is refused.
// Packets and error counts left from an earlier open are dropped before the state becomes ready
// and the control port is written.
NTSTATUS CicDevOpen(CDeviceObject* device, CIrp* irp) {
    CCicDevExtension* ext = CicDevExtensionOf(device);
    IKernelServices& kernel = KernelOf(device);
    CicDevSetState(ext, kCicDevStateClosed);
    CCicDevSynchContext context;
    context.m_pExtension = ext;
    kernel.SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritResetRx, &context);
    CicDevSetState(ext, kCicDevStateReady);
    WriteControlPort(ext, kernel, 1);
    (void)CicDevGetAck(ext);
    return Complete(device, irp, STATUS_SUCCESS, 0);
}

// Leaves the pending read alone; CicDevCleanup is the routine that cancels it.
NTSTATUS CicDevClose(CDeviceObject* device, CIrp* irp) {
    CicDevSetState(CicDevExtensionOf(device), kCicDevStateClosed);
    return Complete(device, irp, STATUS_SUCCESS, 0);
}

NTSTATUS CicDevCleanup(CDeviceObject* device, CIrp* irp) {
    CCicDevExtension* ext = CicDevExtensionOf(device);
    IKernelServices& kernel = KernelOf(device);
    CicDevSetState(ext, kCicDevStateClosed);

    // The slot and the cancel routine are taken together under the cancel
    // spin lock, so a cancel or the deferred call cannot complete the same
    // read. A read of another file object stays where it is.
    kernel.AcquireCancelSpinLock();
    kernel.AcquireSpinLock(ext->m_readLock);
    CIrp* pending = ext->m_pPendingRead;
    if (pending != nullptr && pending->m_pFileObject == irp->m_pFileObject) {
        ext->m_pPendingRead = nullptr;
    } else {
        pending = nullptr;
    }
    kernel.ReleaseSpinLock(ext->m_readLock);
    if (pending != nullptr) {
        pending->m_bCancel = true;
        IoSetCancelRoutine(pending, nullptr);
    }
    kernel.ReleaseCancelSpinLock();
    if (pending != nullptr) {
        Complete(device, pending, STATUS_CANCELLED, 0);
    }
    return Complete(device, irp, STATUS_SUCCESS, 0);
}

void CicDevCancelRxIrp(CDeviceObject* device, CIrp* irp) {
    // Called with the cancel spin lock held. The read is completed here only
    // when it is still the pending read; otherwise the deferred call or the
    // cleanup has taken it and completes it.
    CCicDevExtension* ext = CicDevExtensionOf(device);
    IKernelServices& kernel = KernelOf(device);
    kernel.AcquireSpinLock(ext->m_readLock);
    const bool mine = ext->m_pPendingRead == irp;
    if (mine) {
        ext->m_pPendingRead = nullptr;
    }
    kernel.ReleaseSpinLock(ext->m_readLock);
    // The cancel spin lock was taken by the caller but is released here whether or not the read is
    // still pending, and before any completion.
    kernel.ReleaseCancelSpinLock();
    if (mine) {
        Complete(device, irp, STATUS_CANCELLED, 0);
    }
}

void CicDevUnload(CDriverObject* driver) {
    CDeviceObject* device = driver->m_pDeviceObject;
    // A failed load leaves this pointer null, so there is nothing to undo.
    if (device == nullptr) {
        return;
    }
    IKernelServices& kernel = *driver->m_pKernel;
    CCicDevExtension* ext = CicDevExtensionOf(device);
    // Setting the state goes through the interrupt object, so it comes before the disconnect. The
    // disconnect in turn comes before UnwindLoad frees what the interrupt routine uses.
    CicDevSetState(ext, kCicDevStateClosed);
    kernel.DisconnectInterrupt(ext->m_pInterrupt);
    ext->m_pInterrupt = nullptr;
    UnwindLoad(driver, ext);
}

// Completes the request without touching the card, then asks for the next one.
void CicDevStartIo(CDeviceObject* device, CIrp* irp) {
    Complete(device, irp, STATUS_SUCCESS, 0);
    KernelOf(device).StartNextPacket(device, false);
}

NTSTATUS CicDevIoCtl(CDeviceObject* device, CIrp* irp) {
    CCicDevExtension* ext = CicDevExtensionOf(device);
    IKernelServices& kernel = KernelOf(device);
    irp->m_status = STATUS_SUCCESS;
    irp->m_information = 0;
    uint8_t* buffer = irp->SystemBuffer();

    switch (irp->m_ioControlCode) {
        case IOCTL_CICDEV_WRITE_CONTROL:
            if (buffer == nullptr || irp->m_inputBufferLength == 0) {
                return Complete(device, irp, STATUS_BUFFER_TOO_SMALL, 0);
            }
            // Only the first byte is used, and the reported count is 1 however long the input is.
            WriteControlPort(ext, kernel, buffer[0]);
            return Complete(device, irp, STATUS_SUCCESS, 1);

        case IOCTL_CICDEV_SEND_PACKET: {
            const uint8_t state = CicDevGetState(ext);
            // The tests run left to right, so the window is written only after the state was found
            // ready; a packet the card has not yet taken would otherwise be overwritten. After the
            // send the state stays pending until the interrupt routine sees the card's taken flag.
            if (state == kCicDevStateReady && buffer != nullptr && irp->m_inputBufferLength > 0 &&
                NT_SUCCESS(CicDevMemWrite(ext, buffer, irp->m_inputBufferLength, true))) {
                CCicDevSynchContext context;
                context.m_pExtension = ext;
                context.m_state = kCicDevStateTxPending;
                kernel.SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritTxNotify, &context);
                return Complete(device, irp, STATUS_SUCCESS, irp->m_inputBufferLength);
            }
            // A device that is not ready, an empty input and an oversized packet all end here with
            // the same status.
            return Complete(device, irp, STATUS_BUFFER_OVERFLOW, 0);
        }

        case IOCTL_CICDEV_READ_PACKET: {
            if (irp->m_outputBufferLength == 0 || buffer == nullptr) {
                return Complete(device, irp, STATUS_BUFFER_TOO_SMALL, 0);
            }
            CCicDevSynchContext context;
            context.m_pExtension = ext;
            context.m_nRoom = irp->m_outputBufferLength;
            context.m_pOutput = buffer;
            // Tries the ring before waiting. A zero length with m_bTooSmall clear means that no
            // packet was available, and the request goes on to become the pending read.
            kernel.SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritGetRxQueueInfo, &context);
            if (context.m_bTooSmall) {
                return Complete(device, irp, STATUS_BUFFER_TOO_SMALL, 0);
            }
            if (context.m_nLength > 0) {
                return Complete(device, irp, STATUS_SUCCESS, context.m_nLength);
            }

            kernel.AcquireCancelSpinLock();
            kernel.AcquireSpinLock(ext->m_readLock);
            if (ext->m_pPendingRead != nullptr) {
                // The device keeps one pending read; a second is refused
                // rather than replacing (and losing) the first.
                kernel.ReleaseSpinLock(ext->m_readLock);
                kernel.ReleaseCancelSpinLock();
                return Complete(device, irp, STATUS_DEVICE_BUSY, 0);
            }
            // A cancel that came before the cancel routine was set found nothing to call, so it
            // has to be noticed here. The cancel spin lock keeps another cancel from slipping in
            // between this test and IoSetCancelRoutine.
            if (irp->m_bCancel) {
                kernel.ReleaseSpinLock(ext->m_readLock);
                kernel.ReleaseCancelSpinLock();
                return Complete(device, irp, STATUS_CANCELLED, 0);
            }
            // The pending mark, the cancel routine and the slot are all set before the locks are
            // released, because afterwards the deferred call or a cancel can complete the request
            // at any moment. The code below therefore no longer touches irp.
            IoMarkIrpPending(irp);
            IoSetCancelRoutine(irp, CicDevCancelRxIrp);
            ext->m_pPendingRead = irp;
            kernel.ReleaseSpinLock(ext->m_readLock);
            kernel.ReleaseCancelSpinLock();

            // A packet that arrived after the ring was found empty and before
            // the read was stored has queued a deferred call that found no
            // read; queue it again so the read does not wait for the next one.
            CCicDevSynchContext probe;
            probe.m_pExtension = ext;
            kernel.SynchronizeExecution(ext->m_pInterrupt, CicDevSynchCritGetState, &probe);
            if (probe.m_nCount > 0) {
                // If the deferred call is already queued this adds nothing, and that call will
                // find the stored read when it runs.
                kernel.InsertQueueDpc(&ext->m_dpc);
            }
            return STATUS_PENDING;
        }

        default:
            return Complete(device, irp, STATUS_NOT_IMPLEMENTED, 0);
    }
}
