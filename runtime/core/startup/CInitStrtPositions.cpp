#include "runtime/core/startup/CInitStrtProcessHndlr.h"

void CInitStrtProcessHndlr::StartSystem() {}

void CInitStrtProcessHndlr::InitializePosition(uint16_t /*address*/, CCardDef& /*card*/) {}

int CInitStrtProcessHndlr::OnArbitrationPacket(std::span<const uint8_t> /*packet*/) {
    return 0;
}

void CInitStrtProcessHndlr::OnInitComplete() {}

void CInitStrtProcessHndlr::OnPositionReady(uint16_t /*address*/) {}

int CInitStrtProcessHndlr::OnBid(std::span<const uint8_t> /*packet*/, uint16_t /*address*/) {
    return 0;
}

void CInitStrtProcessHndlr::SuspendSystemDiagnostics() {}

void CInitStrtProcessHndlr::RestoreSystemDiagnostics() {}

void CInitStrtProcessHndlr::OnDiagPasswordPacket(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnDiagSettingsPacket(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnConfigRecordsPacket(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnStatisticsRecordsPacket(std::span<const uint8_t> /*packet*/,
                                                      uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnProgramFileQuery(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnProgramFileReply(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnShiftSettingsPacket(std::span<const uint8_t> /*packet*/, uint16_t /*sender*/) {}

void CInitStrtProcessHndlr::OnLineAssignmentsPacket(std::span<const uint8_t> /*packet*/,
                                                    uint16_t /*sender*/) {}
