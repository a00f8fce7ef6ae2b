#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"

// The Statistics Clear key: held down, it has the background diagnostics
// clear the statistics periods.
class CStatisticsClearHndlr : public CSustainKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CStatisticsClearHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::StatisticsClear;

    CStatisticsClearHndlr();

    void OnLongPress() override;
};
