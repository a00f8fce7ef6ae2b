#include "runtime/keys/macro/CMacroTimeDelayHndlr.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "model/functions/CMacroTimeDelay.h"
#include "platform/TickCount.h"
#include "runtime/keys/core/MacroStepContext.h"

IMPLEMENT_SERIAL_CLASS(CMacroTimeDelayHndlr, CKeyPressHndlr, 0)

int CMacroTimeDelayHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CMacroTimeDelay*>(m_pFunctionData);
    if (event != 1 || view != nullptr || CurrentMacroStep() == nullptr || data == nullptr) {
        return 1;
    }
    const auto delay = static_cast<uint32_t>(data->m_fDelay * 1000.0F);
    const uint32_t start = GetTickCount32();
    do {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
    } while (GetTickCount32() - start <= delay);
    return 1;
}
