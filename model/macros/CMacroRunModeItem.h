#pragma once

#include <memory>

#include "model/functions/COpfnMacroArray.h"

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

    // Expires when the item goes: a replay that waits (and so lets the
    // program reload or drop its macros) stops without touching it.
    std::weak_ptr<void> AliveToken() const { return m_alive; }

private:
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
