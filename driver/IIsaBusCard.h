#pragma once

#include "driver/KernelTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// An ISA card as the bus sees it: a memory window, one I/O port and an
// interrupt line. Every access the host makes to the window's flag bytes and
// areas goes through these calls so the card can react to them.
class IIsaBusCard {
public:
    virtual ~IIsaBusCard() = default;

    virtual PHYSICAL_ADDRESS WindowAddress() const = 0;
    virtual size_t WindowLength() const = 0;
    virtual PHYSICAL_ADDRESS PortAddress() const = 0;
    virtual uint32_t InterruptLevel() const = 0;

    // The window's memory, for mapping.
    virtual uint8_t* Window() = 0;
    virtual uint8_t ReadWindow(size_t offset) = 0;
    virtual void WriteWindow(size_t offset, uint8_t value) = 0;
    virtual void WriteWindowBuffer(size_t offset, const uint8_t* data, size_t count) = 0;
    virtual uint8_t ReadPort() = 0;
    virtual void WritePort(uint8_t value) = 0;

    // How the card raises its interrupt. The bus runs the connected
    // interrupt service routine before the call returns, or, when the
    // raising thread is itself keeping the routine out (it holds the
    // interrupt's lock), as soon as that thread lets go of it. Either way the
    // bus calls InterruptServed once the routine has run.
    virtual void SetInterruptLine(std::function<void()> raise) = 0;
    virtual void InterruptServed() = 0;
};
