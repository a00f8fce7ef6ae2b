/*
 * Records each question and answers it from a queue under one lock, falling back to a callback or
 * the default.
 */
#include "platform/CScriptedMessageBoxHost.h"

#include <utility>

CScriptedMessageBoxHost::CScriptedMessageBoxHost(FUnscripted unscripted)
    : m_unscripted(std::move(unscripted)) {}

// `run` is never called, so nothing is shown. Recording and taking an answer under the same lock
// keeps both in step when several threads ask.
int CScriptedMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& /*run*/) {
    {
        std::lock_guard guard(m_lock);
        m_asked.push_back(request);
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
    }
    // Outside the lock: the reaction may itself look at what was asked.
    return m_unscripted ? m_unscripted(request) : request.defaultAnswer;
}

void CScriptedMessageBoxHost::SetNextAnswer(int answer) {
    std::lock_guard guard(m_lock);
    m_answers.push_back(answer);
}

// Returns a copy, which stays steady while other threads go on asking.
std::vector<CMessageRequest> CScriptedMessageBoxHost::Asked() const {
    std::lock_guard guard(m_lock);
    return m_asked;
}

size_t CScriptedMessageBoxHost::PendingAnswers() const {
    std::lock_guard guard(m_lock);
    return m_answers.size();
}
