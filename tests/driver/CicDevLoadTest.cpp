// Loading and unloading the driver: what it claims and what a failed load
// leaves behind (nothing).
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

namespace {

// A load claims a device name, a link, a mapped window, an interrupt and a resource report, and
// one of these can be left over without the others. Nonfatal checks are used so that one leftover
// does not hide the rest.
void ExpectNothingLeft(CUserKernel& kernel) {
    EXPECT_FALSE(kernel.HasDevice(kCicDevDeviceName));
    EXPECT_FALSE(kernel.HasLink(kCicDevLinkName));
    EXPECT_EQ(kernel.MappedWindows(), 0u);
    EXPECT_FALSE(kernel.HasInterrupt());
    EXPECT_EQ(kernel.ResourceReports(), 0u);
}

}  // namespace

TEST(CicDevLoadTest, LoadCreatesTheDeviceAndUnloadRemovesEverything) {
    CSimulatedCicCard card;
    CUserKernel kernel;
    kernel.AttachCard(&card);
    ASSERT_EQ(kernel.LoadDriver(DriverEntry), STATUS_SUCCESS);
    CDriverObject* driver = kernel.Driver();
    EXPECT_TRUE(kernel.HasDevice(kCicDevDeviceName));
    EXPECT_TRUE(kernel.HasLink(kCicDevLinkName));
    EXPECT_TRUE(kernel.HasResourceReport(driver));
    EXPECT_EQ(kernel.MappedWindows(), 1u);
    EXPECT_TRUE(kernel.HasInterrupt());
    CDeviceObject* device = driver->m_pDeviceObject;
    EXPECT_EQ(device->m_deviceType, FILE_DEVICE_UNKNOWN);
    EXPECT_TRUE(device->m_bExclusive);
    EXPECT_NE(device->m_flags & DO_BUFFERED_IO, 0u);
    const CCicDevExtension* ext = CicDevExtensionOf(device);
    EXPECT_EQ(ext->m_controlPort, kCicDevPort);
    EXPECT_EQ(ext->m_bPortMapped, 0);
    EXPECT_EQ(ext->m_bMemoryMapped, 1);
    // The extension's pointers are compared as distances from the window base, so the check does
    // not depend on where the window was mapped. Received packets start at 512, and the two flags
    // of the handshake are neighbouring bytes at 1022 and 1023.
    EXPECT_EQ(ext->m_pRxArea - ext->m_pWindowBase, 512);
    EXPECT_EQ(ext->m_pCardToHostFlag - ext->m_pWindowBase, 1022);
    EXPECT_EQ(ext->m_pHostToCardFlag - ext->m_pWindowBase, 1023);
    EXPECT_EQ(ext->m_state, kCicDevStateClosed);

    // The same kernel object is checked before and after the unload, so an empty result here comes
    // from the unload and not from a fresh kernel.
    kernel.UnloadDriver();
    ExpectNothingLeft(kernel);
}

TEST(CicDevLoadTest, FailedLoadLeavesNothingBehind) {
    struct Case {
        CUserKernel::EFault m_fault;
        NTSTATUS m_status;
    };
    // One step of the load fails in each row. A failed port translation or window mapping gives
    // the general STATUS_UNSUCCESSFUL, while the other four steps report missing resources.
    const Case cases[] = {
        {CUserKernel::EFault::createDevice, STATUS_INSUFFICIENT_RESOURCES},
        {CUserKernel::EFault::createLink, STATUS_INSUFFICIENT_RESOURCES},
        {CUserKernel::EFault::translatePort, STATUS_UNSUCCESSFUL},
        {CUserKernel::EFault::mapWindow, STATUS_UNSUCCESSFUL},
        {CUserKernel::EFault::pool, STATUS_INSUFFICIENT_RESOURCES},
        {CUserKernel::EFault::connectInterrupt, STATUS_INSUFFICIENT_RESOURCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_fault));
        // Card and kernel are new for each fault, so nothing claimed in one case can show up in
        // the next. The card is declared first because the kernel is given its address and must be
        // destroyed before it.
        CSimulatedCicCard card;
        CUserKernel kernel;
        kernel.AttachCard(&card);
        kernel.InjectFault(c.m_fault);
        EXPECT_EQ(kernel.LoadDriver(DriverEntry), c.m_status);
        EXPECT_EQ(kernel.Driver(), nullptr);
        ExpectNothingLeft(kernel);
    }
}

TEST(CicDevLoadTest, ResourcesHeldByAnotherDriverFailTheLoad) {
    // One claim of each kind is enough to fail the load. The memory claim has a length of 16, far
    // less than the window, whose flags sit at offsets 1022 and 1023, so a partial overlap already
    // counts as a conflict.
    const std::vector<CPartialResource> held = {
        {EResourceType::port, EShareDisposition::driverExclusive, false, true, 0x300, 1, 0, 0, 0},
        {EResourceType::memory, EShareDisposition::deviceExclusive, false, true, 0xD0200, 16, 0, 0, 0},
        {EResourceType::interrupt, EShareDisposition::driverExclusive, true, false, 0, 0, 5, 5, 0},
    };
    for (const CPartialResource& resource : held) {
        CSimulatedCicCard card;
        CUserKernel kernel;
        kernel.AttachCard(&card);
        // The foreign claim has to be in place before LoadDriver, because the conflict is found
        // while the driver loads.
        kernel.ClaimForeignResources({EInterfaceType::isa, 0, {resource}});
        EXPECT_EQ(kernel.LoadDriver(DriverEntry), STATUS_INSUFFICIENT_RESOURCES);
        ExpectNothingLeft(kernel);
    }
    // A shared interrupt of another driver does not conflict.
    CSimulatedCicCard card;
    CUserKernel kernel;
    kernel.AttachCard(&card);
    // The numbers equal those of the refused interrupt above and the disposition alone changes
    // from driverExclusive to shared, so the success shows that the disposition decides.
    kernel.ClaimForeignResources(
        {EInterfaceType::isa,
         0,
         {{EResourceType::interrupt, EShareDisposition::shared, true, false, 0, 0, 5, 5, 0}}});
    EXPECT_EQ(kernel.LoadDriver(DriverEntry), STATUS_SUCCESS);
}
