#include "platform/CScriptedMessageBoxHost.h"

int CScriptedMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& /*run*/) {
    std::lock_guard guard(m_lock);
    m_asked.push_back(request);
    if (m_answers.empty()) {
        return request.defaultAnswer;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void CScriptedMessageBoxHost::SetNextAnswer(int answer) {
    std::lock_guard guard(m_lock);
    m_answers.push_back(answer);
}

std::vector<CMessageRequest> CScriptedMessageBoxHost::Asked() const {
    std::lock_guard guard(m_lock);
    return m_asked;
}

size_t CScriptedMessageBoxHost::PendingAnswers() const {
    std::lock_guard guard(m_lock);
    return m_answers.size();
}
