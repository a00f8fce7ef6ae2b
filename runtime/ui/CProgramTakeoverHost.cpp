/*
 * Installs itself as takeover host while it lives and runs the takeover dialog on its own table.
 */
#include "runtime/ui/CProgramTakeoverHost.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/ui/CTakeoverDlg.h"

CProgramTakeoverHost::CProgramTakeoverHost() {
    InstallTakeoverHost(this);
}

CProgramTakeoverHost::~CProgramTakeoverHost() {
    // Leaves a host installed by someone else in place.
    if (ThePositionRuntime().Service<CTakeoverHost>().Installed() == this) {
        InstallTakeoverHost(nullptr);
    }
}

int CProgramTakeoverHost::RunTakeoverDialog() {
    return CTakeoverDlg::Run(m_table);
}
