#include "runtime/core/startup/CInitStrtProcessHndlr.h"

int CInitStrtProcessHndlr::ProgramCam(std::span<const uint8_t> /*reply*/) {
    return 0;
}

const uint8_t* CInitStrtProcessHndlr::WaitForCamReply(uint8_t /*opcode*/, uint8_t /*subtype*/,
                                                      uint8_t /*sourceHigh*/, uint8_t /*sourceLow*/,
                                                      uint32_t /*ms*/) {
    return nullptr;
}
