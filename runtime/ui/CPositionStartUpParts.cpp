#include "runtime/ui/CPositionStartUpParts.h"

#include "model/cards/CPicInfo.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OwnPositionCard.h"

CPositionStartUpParts::CPositionStartUpParts() {
    InstallLaterKeyParts(&m_audioParts);
}

CPositionStartUpParts::~CPositionStartUpParts() {
    InstallPosVolStore(nullptr);
    InstallLaterKeyParts(nullptr);
}

void CPositionStartUpParts::RecreatePositionVolumeStore() {
    InstallPosVolStore(nullptr);
    m_posVolStore.reset();
    m_posVolStore = std::make_unique<CPosVolStore>();
    m_posVolStore->Load();
    InstallPosVolStore(m_posVolStore.get());
}

void CPositionStartUpParts::LoadErrorLog() {
    theErrorLog.Load();
}

CStartUpServices CPositionStartUpParts::Services() {
    CStartUpServices services;
    services.stores = this;
    services.keyRefresh = this;
    services.controlSocket = &m_controlSocket;
    return services;
}

void CPositionStartUpParts::RefreshAssignableChannels() {
    ::RefreshAssignableChannels();
}

void CPositionStartUpParts::Configure(CPositionStartUp& startUp) {
    startUp.SetOwnPositionCard(&CPositionStartUpParts::OwnPositionPic);
}

const CPicInfo* CPositionStartUpParts::OwnPositionPic() {
    return DynamicDowncast<CPicInfo>(GetOwnPositionCard());
}
