#include "runtime/ui/CPositionStartUpParts.h"

#include "model/cards/CPicInfo.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OwnPositionCard.h"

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
