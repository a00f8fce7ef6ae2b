#include "runtime/keys/macro/CMacroTimeDelayHndlr.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

#include "model/functions/CMacroTimeDelay.h"
#include "platform/TickCount.h"
#include "runtime/keys/core/MacroStepContext.h"

IMPLEMENT_SERIAL_CLASS(CMacroTimeDelayHndlr, CKeyPressHndlr, 0)

namespace {

// One pass of the wait: the program's events are served for 100 ms. False
// when the program was asked to exit meanwhile (or before): its event
// loops are then ending, this one among them.
bool ServeOnePass() {
    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(CMacroTimeDelayHndlr::kPassMs));
        return true;
    }
    QEventLoop loop;
    bool passed = false;
    QTimer::singleShot(CMacroTimeDelayHndlr::kPassMs, &loop, [&loop, &passed] {
        passed = true;
        loop.quit();
    });
    loop.exec();
    return passed;
}

}  // namespace

int CMacroTimeDelayHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CMacroTimeDelay*>(m_pFunctionData);
    if (event != 1 || view != nullptr || CurrentMacroStep() == nullptr || data == nullptr) {
        return 1;
    }
    const auto delay = static_cast<uint32_t>(data->m_fDelay * 1000.0F);
    const uint32_t start = GetTickCount32();
    do {
        if (!ServeOnePass()) {
            // The program is leaving: its exit goes on (the main loop hears
            // it too), and the macro stops here rather than pressing its
            // further steps on the way out.
            QCoreApplication::exit(kExitDuringWait);
            StopMacroRun();
            return 1;
        }
    } while (GetTickCount32() - start <= delay);
    return 1;
}
