#include "runtime/ui/CProgramTakeoverHost.h"

#include "runtime/ui/CTakeoverDlg.h"

CProgramTakeoverHost::CProgramTakeoverHost() {
    InstallTakeoverHost(this);
}

CProgramTakeoverHost::~CProgramTakeoverHost() {
    if (TheTakeoverHost() == this) {
        InstallTakeoverHost(nullptr);
    }
}

int CProgramTakeoverHost::RunTakeoverDialog() {
    return CTakeoverDlg::Run(m_table);
}
