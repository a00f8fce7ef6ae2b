#pragma once

#include "platform/CMessageBoxHost.h"

// The host before a window system is installed: logs the question and gives
// its default answer, so nothing waits for an operator who cannot see it.
class CNullMessageBoxHost final : public CMessageBoxHost {
public:
    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;
};
