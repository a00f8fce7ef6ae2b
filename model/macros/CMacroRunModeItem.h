#pragma once

#include "model/COpfnMacroArray.h"

// One macro recorded at the position, stored in "RTMACRO.MAC" under the
// caption of its Macro Run Mode key. Its block is the macro array's. Where
// key handlers can be built (the position program), each loaded step is
// built into a key handler of its own and the steps that cannot run are
// dropped; elsewhere the steps are kept as read.
class CMacroRunModeItem : public COpfnMacroArray {
    DECLARE_SERIAL_CLASS(CMacroRunModeItem)
public:
    CMacroRunModeItem() = default;
    ~CMacroRunModeItem() override;

    // Frees each step's handler before the step goes.
    void DeleteAll() override;
    void Serialize(CArchive& ar) override;
};
