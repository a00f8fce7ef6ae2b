/*
 * Registers the owner of the takeover table as the installed takeover services and opens the
 * takeover dialog on that same table.
 */
#include "runtime/ui/CProgramTakeoverServices.h"

#include "runtime/ui/CTakeoverDlg.h"

CProgramTakeoverServices::CProgramTakeoverServices() {
    InstallTakeoverServices(this);
}

CProgramTakeoverServices::~CProgramTakeoverServices() {
    // Services that another instance has installed since then stay in place.
    if (TheTakeoverServices() == this) {
        InstallTakeoverServices(nullptr);
    }
}

int CProgramTakeoverServices::RunTakeoverDialog() {
    return CTakeoverDlg::Run(m_table);
}
