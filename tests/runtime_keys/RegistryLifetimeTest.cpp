#include <gtest/gtest.h>

#include <memory>

#include "model/CData.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/HandlerRegistries.h"

namespace {

// A handler whose holder is built before any registry is first used, as the
// model's macro maps are: it is destroyed after the function-local statics
// and takes itself out of the registries then. Were they destroyed, the
// sanitizer build would report the late removal and fail the run.
struct CLateHandler {
    std::unique_ptr<CData> function;
    std::unique_ptr<CKeyPressHndlr> handler;
};
CLateHandler g_lateHandler;

TEST(RegistryLifetimeTest, AHandlerDestroyedAfterTheStaticsLeavesLiveRegistries) {
    g_lateHandler.function = std::make_unique<CData>(17, nullptr, 0xFFFF);
    g_lateHandler.function->m_wBindingKind = BIND_ALL_CHANNELS;
    g_lateHandler.handler = std::make_unique<CKeyPressHndlr>();
    g_lateHandler.handler->m_pFunctionData = g_lateHandler.function.get();
    g_lateHandler.handler->RegisterHandler();
    SingleButtonRegistry().Set("Late", g_lateHandler.handler.get());
    EXPECT_TRUE(FunctionTypeRegistry().GetHeadPosition(17));
    EXPECT_EQ(SingleButtonRegistry().Find("Late"), g_lateHandler.handler.get());
}

}  // namespace
