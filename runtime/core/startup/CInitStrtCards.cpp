#include "runtime/core/startup/CInitStrtProcessHndlr.h"

uint8_t CInitStrtProcessHndlr::ConfigOpcode(int /*cardType*/) {
    return 0;
}

void CInitStrtProcessHndlr::DispatchInitPacket(std::span<const uint8_t> /*packet*/) {}

void CInitStrtProcessHndlr::StartCard(CCardDef& /*card*/, uint16_t /*address*/) {}

void CInitStrtProcessHndlr::CheckStartupTimeout(int /*startupState*/, CCardDef& /*card*/,
                                                uint16_t /*address*/) {}

void CInitStrtProcessHndlr::InitializeCards() {}

bool CInitStrtProcessHndlr::AllCardsStarted() const {
    return true;
}

int CInitStrtProcessHndlr::CompleteLocalInit() {
    return PS_RUNNING;
}

void CInitStrtProcessHndlr::CardConfigured(CCardDef& /*card*/, uint16_t /*address*/) {}

void CInitStrtProcessHndlr::PutCardOnLine(CCardDef& /*card*/, uint16_t /*address*/) {}

void CInitStrtProcessHndlr::BroadcastCardRevision(CCardDef& /*card*/, uint16_t /*address*/) {}

int CInitStrtProcessHndlr::WaitForReply(uint8_t /*opcode*/, uint8_t /*subtype*/, uint16_t /*address*/,
                                        uint32_t /*ms*/) {
    return 0;
}

void CInitStrtProcessHndlr::OnLogonReply(std::span<const uint8_t> /*packet*/, CCardDef& /*card*/,
                                         uint16_t /*location*/) {}

void CInitStrtProcessHndlr::OnConfigBlockReply(std::span<const uint8_t> /*packet*/, CCardDef& /*card*/,
                                               uint16_t /*location*/) {}

void CInitStrtProcessHndlr::OnAudioSlotsPacket(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}
