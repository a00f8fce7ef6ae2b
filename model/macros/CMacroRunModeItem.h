#pragma once

#include "model/COpfnMacroArray.h"

// One macro recorded at the position, stored in "RTMACRO.MAC" under the
// caption of its Macro Run Mode key. Its block is the macro array's. The
// position program turns each loaded step into a key handler of its own
// and drops the steps that cannot run; the data model keeps the steps as
// read.
class CMacroRunModeItem : public COpfnMacroArray {
    DECLARE_SERIAL_CLASS(CMacroRunModeItem)
public:
    CMacroRunModeItem() = default;
};
