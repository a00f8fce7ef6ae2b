#pragma once

#include <memory>

#include "platform/CMessageBoxHost.h"

// Answers one modal dialog with an answer chosen beforehand (an option on
// the command line) and hands every other question to the host it wraps,
// so the rest still reaches the operator. The answer stands for every time
// the dialog is asked.
class CPresetAnswerHost final : public CMessageBoxHost {
public:
    CPresetAnswerHost(int dialogId, int answer, std::shared_ptr<CMessageBoxHost> inner);

    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;
    void ReleaseWaitingThreads() override;

private:
    int m_dialogId;
    int m_answer;
    std::shared_ptr<CMessageBoxHost> m_inner;
};
