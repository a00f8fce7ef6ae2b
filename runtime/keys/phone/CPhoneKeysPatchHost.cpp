/*
 * The constructor installs this object as the position's phone patch host, and each answer comes
 * from the keyless patch handler of the same runtime, so no patch state is kept here.
 */
#include "runtime/keys/phone/CPhoneKeysPatchHost.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/phone/CPhonePatchHndlr.h"

CPhoneKeysPatchHost::CPhoneKeysPatchHost() : CPhoneKeysPatchHost(ThePositionRuntime()) {}

CPhoneKeysPatchHost::CPhoneKeysPatchHost(CPositionRuntime& runtime) : m_runtime(runtime) {
    m_runtime.Service<CPhonePatchHost>().Install(this);
}

CPhoneKeysPatchHost::~CPhoneKeysPatchHost() {
    // Another host may have been installed since; it is removed only if it is still this one.
    if (m_runtime.Service<CPhonePatchHost>().Installed() == this) {
        m_runtime.Service<CPhonePatchHost>().Install(nullptr);
    }
}

bool CPhoneKeysPatchHost::IsPhonePatchOn() {
    return CPhonePatchHndlr::Keyless(m_runtime).GetOnFlag() != 0;
}

CCardDef* CPhoneKeysPatchHost::GetPhonePatchTrc() {
    CPhonePatchHndlr& patch = CPhonePatchHndlr::Keyless(m_runtime);
    // The card is handed out only while the patch is on, so callers must expect null.
    return patch.GetOnFlag() != 0 ? patch.GetCurrentCard() : nullptr;
}

void CPhoneKeysPatchHost::ReleasePhonePatch() {
    // Event 0 goes to the handler without a view or canvas, as no key is involved.
    CPhonePatchHndlr::Keyless(m_runtime).OnKey(nullptr, 0, nullptr, 0);
}
