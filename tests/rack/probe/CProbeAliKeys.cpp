/*
 * Notifications may arrive on any thread, so they are reported at once but the ALI ones are only
 * queued under a lock, and the main thread later drains that queue into the key handlers. For its
 * lifetime the object is also the installed E911 key host, which is how a keypad question reaches
 * RunAliRequest. Both keys are built the same way and share one group.
 */
#include "tests/rack/probe/CProbeAliKeys.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <string_view>
#include <utility>

#include "model/NotificationIds.h"
#include "model/functions/OneFieldE911Functions.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/e911/CE911AliCommandHndlrs.h"
#include "runtime/keys/e911/CE911AliDisplayHndlr.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "tests/rack/probe/CProbeAliView.h"
#include "tests/rack/probe/CProbeReporter.h"

namespace {

constexpr int kGroup = 1;

template <class T>
std::unique_ptr<CRtFunction> MakeKey(CProbeReporter& reporter) {
    auto data = std::make_unique<T>();
    // The group is set before the data is moved into the view, since `data` is empty afterwards.
    data->m_nGroup = kGroup;
    auto key = std::make_unique<CRtFunction>(std::make_unique<CProbeAliView>(reporter, std::move(data)));
    key->CreateHandler(0);
    return key;
}

}  // namespace

CProbeAliKeys::CProbeAliKeys(CProbeReporter& reporter, std::string number)
    : m_reporter(reporter), m_strNumber(std::move(number)) {
    m_requestKey = MakeKey<CE911AliDataRequest>(reporter);
    m_displayKey = MakeKey<CE911AliDisplay>(reporter);
    InstallE911KeyHost(this);
}

CProbeAliKeys::~CProbeAliKeys() {
    // The host pointer is cleared first, so it never refers to a partly destroyed object.
    InstallE911KeyHost(nullptr);
    m_displayKey.reset();
    m_requestKey.reset();
}

void CProbeAliKeys::PostNotification(uint32_t id, intptr_t param) {
    m_reporter.PostNotification(id, param);
    if (id == NotifyId::AliDataReceived) {
        std::lock_guard guard(m_lock);
        m_pending.push_back(param);
    }
}

int CProbeAliKeys::RunAliRequest(std::string& number) {
    number = m_strNumber;
    return IDOK;
}

void CProbeAliKeys::Press() {
    ThePositionRuntime().Part<CPhoneLineManager>().AliControllers().ResolveAliControllers();
    RunKeyPressFlow(*m_requestKey, 1, nullptr);
    m_reporter.Report("ali requested");
}

void CProbeAliKeys::RunPending() {
    std::vector<intptr_t> pending;
    {
        // Swapping empties the queue while the lock is held only briefly. Handlers then run
        // unlocked, so one that posts a notification cannot deadlock on this non-recursive mutex;
        // its entry waits for the next call.
        std::lock_guard guard(m_lock);
        pending.swap(m_pending);
    }
    for (const intptr_t param : pending) {
        NotifyHandlers(CE911AliDisplayHndlr::kFunctionType, CE911AliDisplayHndlr::kEventAliReceived, param,
                       nullptr);
    }
}
