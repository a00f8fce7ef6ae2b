/*
 * Clamps a request's output to reported count, caller's length and buffer size.
 */
#include "driver/KernelTypes.h"

#include <algorithm>

std::span<const uint8_t> CIrp::Output() const {
    const size_t count = std::min<size_t>({m_information, m_outputBufferLength, m_systemBuffer.size()});
    return {m_systemBuffer.data(), count};
}
