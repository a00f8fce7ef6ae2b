/*
 * Compares each request's dialog id with the stored one and passes a mismatch, along with the
 * release of waiting threads, to the wrapped host.
 */
#include "platform/CPresetAnswerHost.h"

#include <utility>

CPresetAnswerHost::CPresetAnswerHost(int dialogId, int answer, std::shared_ptr<CMessageBoxHost> inner)
    : m_dialogId(dialogId), m_answer(answer), m_inner(std::move(inner)) {}

int CPresetAnswerHost::Ask(const CMessageRequest& request, const std::function<int()>& run) {
    // A request with id 0 never matches, even when the stored id is 0.
    if (request.dialogId != 0 && request.dialogId == m_dialogId) {
        return m_answer;
    }
    return m_inner ? m_inner->Ask(request, run) : request.defaultAnswer;
}

void CPresetAnswerHost::ReleaseWaitingThreads() {
    if (m_inner) {
        m_inner->ReleaseWaitingThreads();
    }
}
