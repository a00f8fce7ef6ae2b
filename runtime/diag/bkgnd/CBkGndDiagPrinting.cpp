// The diagnostics and statistics printers on the PICs of positions: one line
// at a time (opcode 224), each acknowledged by the PIC.

#include "model/CardOpcodes.h"
#include "runtime/core/app/CStatisticsStore.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

void CBkGndDiagProcessHndlr::ServicePrinters() {}

void CBkGndDiagProcessHndlr::BuildStatisticsReport() {}

void CBkGndDiagProcessHndlr::ResetPrinter(uint16_t /*address*/) {}

void CBkGndDiagProcessHndlr::OnPrinterAck(uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnPrinterOffLine(uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnPrinterOnLine(uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnPrintStatisticsMessage() {}

void CBkGndDiagProcessHndlr::OnClearStatisticsMessage() {}
