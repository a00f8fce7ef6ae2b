#include "runtime/core/app/CPositionStartUp.h"

#include <utility>

#include "runtime/core/CCICard.h"

CPositionStartUp::CPositionStartUp(CKelvoNTApp& app, CStartUpHost& host, CStartUpServices services)
    : m_app(app), m_host(host), m_services(services), m_setPriority(SetCallingThreadPriority) {}

CPositionStartUp::~CPositionStartUp() = default;

void CPositionStartUp::StartUp() {}

uint32_t CPositionStartUp::OnScreensReady() {
    return 0;
}

void CPositionStartUp::SetPrioritySetter(std::function<void(EThreadPriority)> setter) {
    m_setPriority = std::move(setter);
}

void CPositionStartUp::SetCamFactory(std::function<std::unique_ptr<CCICard>()> factory) {
    m_makeCam = std::move(factory);
}

void CPositionStartUp::SetOwnPositionCard(std::function<const CPicInfo*()> lookup) {
    m_ownPositionCard = std::move(lookup);
}
