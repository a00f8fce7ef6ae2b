#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPosVolControl;
class CPosVolStore;

// The Position Volume key, a slider (0-100): how loud one other position is
// heard, within the key's minimum and maximum, on the key's default speaker.
// Level = ((lo + ((hi - lo) * p + 50) / 100) * 15 + 50) / 100. Drags send at
// most one level per 100 ms; the release always sends and records the level,
// saves "PosVol.set" and moves the other keys of the position (type 114
// event 1). A refresh (type 114 event 0) places the slider at the recorded
// level and sends speaker and level again. Message 1200 for the own position,
// 1201 while the positions are all muted. Main thread only.
class CPosVolControlHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPosVolControlHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PosVolControl;

    CPosVolControlHndlr() = default;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // The level (0 to 15) of a slider position within the key's range.
    int LevelOfPosition(int position) const;
    // The slider position that shows a level within the key's range.
    int PositionOfLevel(int level) const;
    uint8_t GetLevel() const { return m_byLevel; }

private:
    const CPosVolControl* Data() const;
    // The store when the key names a card (its index in `index`); else null.
    CPosVolStore* StoreOfCard(int& index) const;

    uint8_t m_byLevel = 0;
    uint32_t m_dwLastSent = 0;
};
