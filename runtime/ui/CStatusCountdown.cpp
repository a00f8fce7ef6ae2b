#include "runtime/ui/CStatusCountdown.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "runtime/keys/core/CSustainTimerTarget.h"
#include "runtime/ui/CStatusText.h"

namespace {
// The countdown is shown in a status text and cut to what one holds.
constexpr size_t kMaxText = CStatusText::kMaxText;
}  // namespace

CStatusCountdown::CStatusCountdown(uint32_t paneId, std::string baseText, int ticksPerStep)
    : m_paneId(paneId), m_ticksPerStep(ticksPerStep), m_baseText(std::move(baseText)) {
    m_baseText.resize(std::min(m_baseText.size(), kMaxText));
}

void CStatusCountdown::Start(int seconds, CSustainTimerTarget* const* handler) {
    m_remaining = std::max(0, seconds);
    m_tickCounter = m_ticksPerStep;
    m_handler = handler;
}

CStatusCountdown::EStep CStatusCountdown::Tick() {
    if (--m_tickCounter > 0) {
        return EStep::None;
    }
    m_remaining -= m_step;
    // The countdown ends with no time left, also on a whole number of hours.
    if (m_remaining <= 0) {
        m_remaining = 0;
        return EStep::Ended;
    }
    m_tickCounter = m_ticksPerStep;
    return EStep::Shown;
}

std::string CStatusCountdown::DisplayText() const {
    // Whole minutes, so that an hour or more left never reads as 00:00.
    char time[24];
    std::snprintf(time, sizeof time, "%02d:%02d", m_remaining / 60, m_remaining % 60);
    std::string text = m_baseText + " " + time;
    text.resize(std::min(text.size(), kMaxText));
    return text;
}

CSustainTimerTarget* CStatusCountdown::GetHandler() const {
    return m_handler != nullptr ? *m_handler : nullptr;
}
