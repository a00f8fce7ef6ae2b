/*
 * Holds one builder pointer for the whole program, null until one is installed; a later install
 * replaces it.
 */
#include "model/functions/CEncoderPacketBuilder.h"

#include <atomic>

namespace {
std::atomic<CEncoderPacketBuilder*> g_builder{nullptr};
}  // namespace

CEncoderPacketBuilder* TheEncoderPacketBuilder() {
    return g_builder.load();
}

void InstallEncoderPacketBuilder(CEncoderPacketBuilder* builder) {
    g_builder.store(builder);
}
