#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"

// The Statistics Print key: held down, it has the background diagnostics
// print the statistics.
class CStatisticsPrintHndlr : public CSustainKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CStatisticsPrintHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::StatisticsPrint;

    CStatisticsPrintHndlr();

    void OnLongPress() override;
};
