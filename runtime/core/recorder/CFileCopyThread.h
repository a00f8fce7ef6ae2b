#pragma once

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/recorder/CFileCopyProcessHndlr.h"

class CNotificationHost;

// The file copy thread: runs its copier's steps (below normal priority, as
// the application starts it) so that a recording crossing the network does
// not load the position. Owned through a CWorkerPtr.
class CFileCopyThread : public CKelvoThread {
public:
    explicit CFileCopyThread(CCICard* device = nullptr, CNotificationHost* notifications = nullptr);

    CFileCopyProcessHndlr& Copier() { return m_copier; }

protected:
    int Run() override;

private:
    CFileCopyProcessHndlr m_copier;
};
