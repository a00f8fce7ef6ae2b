#pragma once

#include "model/RuntimeServices.h"
#include "model/cards/CardServices.h"
#include "model/functions/CEncoderPacketBuilder.h"

// Installs a process-wide service for the life of the guard and puts back
// whatever was installed before, also when an assertion ends the test early.
template <class T, T* (*Installed)(), void (*Install)(T*)>
class CInstalledService {
public:
    explicit CInstalledService(T* service) : m_previous(Installed()) { Install(service); }
    ~CInstalledService() { Install(m_previous); }
    CInstalledService(const CInstalledService&) = delete;
    CInstalledService& operator=(const CInstalledService&) = delete;

private:
    T* m_previous;
};

using CErrorReportHostGuard =
    CInstalledService<CErrorReportHost, &TheErrorReportHost, &InstallErrorReportHost>;
using CNotificationHostGuard =
    CInstalledService<CNotificationHost, &TheNotificationHost, &InstallNotificationHost>;
using CCardRevisionCheckGuard =
    CInstalledService<CCardRevisionCheck, &TheCardRevisionCheck, &InstallCardRevisionCheck>;
using CCardNameLookupGuard =
    CInstalledService<const CCardNameLookup, &TheCardNameLookup, &InstallCardNameLookup>;
using CEncoderPacketBuilderGuard =
    CInstalledService<CEncoderPacketBuilder, &TheEncoderPacketBuilder, &InstallEncoderPacketBuilder>;
