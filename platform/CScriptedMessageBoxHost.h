#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/CMessageBoxHost.h"

// Answers questions from a queue of answers set beforehand and remembers every
// question asked, for tests and unattended runs. A question asked with the
// queue empty goes to `unscripted`, whose answer it gets (a test fails it);
// without one it gets its default answer. Safe to use from any thread.
class CScriptedMessageBoxHost final : public CMessageBoxHost {
public:
    using FUnscripted = std::function<int(const CMessageRequest&)>;

    explicit CScriptedMessageBoxHost(FUnscripted unscripted = {});

    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;

    // Queues the answer for the next question.
    void SetNextAnswer(int answer);

    // The questions asked so far, oldest first.
    std::vector<CMessageRequest> Asked() const;

    // How many queued answers no question has taken yet.
    size_t PendingAnswers() const;

private:
    const FUnscripted m_unscripted;
    mutable std::mutex m_lock;
    std::deque<int> m_answers;
    std::vector<CMessageRequest> m_asked;
};
