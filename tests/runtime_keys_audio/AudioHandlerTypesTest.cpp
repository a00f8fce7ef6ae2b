/*
 * Asks the handler factory for each audio key type in a table and compares the runtime class name
 * of what it returns, so a type that is missing or wired to another class fails with its number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/HandlerTypes.h"

namespace {

TEST(AudioHandlerTypesTest, EveryAudioKeyTypeGetsItsOwnHandlerClass) {
    struct Case {
        uint16_t type;
        const char* handlerClass;
    };
    const Case cases[] = {
        {2, "CAllMuteHndlr"},          {42, "CPositionIntercomHndlr"}, {44, "CR2MuteHndlr"},
        {54, "CSpeakerOverrideHndlr"}, {55, "CSpeakerVolumeHndlr"},    {112, "CPosLastCallHndlr"},
        {113, "CPosIcSelectHndlr"},    {114, "CPosVolControlHndlr"},   {115, "CPosVolMacroHndlr"},
        {116, "CPosAllMuteHndlr"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKeyPressHndlr> handler = NewHandlerOfType(c.type);
        // Fatal, because the next check goes through the pointer.
        ASSERT_NE(handler, nullptr) << c.type;
        EXPECT_EQ(std::string(handler->GetRuntimeClass()->m_lpszClassName), c.handlerClass) << c.type;
    }
}

}  // namespace
