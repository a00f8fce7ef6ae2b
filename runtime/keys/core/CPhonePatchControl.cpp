/*
 * Holds the installed phone patch control in a plain, unowned pointer, null until one is
 * installed.
 */
#include "runtime/keys/core/CPhonePatchControl.h"

namespace {
CPhonePatchControl* g_control = nullptr;
}  // namespace

CPhonePatchControl* ThePhonePatchControl() {
    return g_control;
}

void InstallPhonePatchControl(CPhonePatchControl* control) {
    g_control = control;
}
