#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Statistics Set key: opens the statistics interval dialog.
class CStatisticsSetHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CStatisticsSetHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::StatisticsSet;

    CStatisticsSetHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
