#pragma once

#include "platform/CMessageBoxHost.h"

// Shows the editor's message boxes as Qt message boxes over the active
// window and runs its modal dialogs as built. The editor asks only from its
// one thread.
class CEditorMessageBoxHost final : public CMessageBoxHost {
public:
    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;
};
