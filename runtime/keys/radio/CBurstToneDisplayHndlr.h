#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Burst Tone Display key: shows the name of the burst its channel sends,
// updated whenever a burst key of the channel chooses one.
class CBurstToneDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CBurstToneDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::BurstToneDisplay;

    CBurstToneDisplayHndlr() = default;

    // The caption starts empty.
    void InitHandler() override;
    // Event 119: the caption becomes the burst name of the usable card.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
};
