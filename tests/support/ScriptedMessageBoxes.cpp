/*
 * Builds a host whose fallback marks the test failed but still returns IDCANCEL, so the code that
 * asked carries on.
 */
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

std::shared_ptr<CScriptedMessageBoxHost> MakeScriptedMessageBoxHost() {
    return std::make_shared<CScriptedMessageBoxHost>([](const CMessageRequest& request) {
        ADD_FAILURE() << "unscripted question: \"" << request.caption << "\" \"" << request.text
                      << "\" (dialog " << request.dialogId << ")";
        return static_cast<int>(IDCANCEL);
    });
}
