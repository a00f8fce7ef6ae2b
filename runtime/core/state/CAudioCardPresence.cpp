/*
 * Keeps per-DAM flags and the distribution card pointer under one lock. A DAM number outside 0 to
 * 2 is ignored when set and reads as 0.
 */
#include "runtime/core/state/CAudioCardPresence.h"

void CAudioCardPresence::SetDamPresent(int dam, int flag) {
    std::lock_guard guard(m_lock);
    if (dam >= 0 && dam < kDams) {
        m_damPresent[static_cast<size_t>(dam)] = flag;
    }
}

int CAudioCardPresence::DamPresent(int dam, bool localIsCam) const {
    std::lock_guard guard(m_lock);
    // Either sign of a CAM overrides the stored flags, and it is tested before the range, so even
    // an out-of-range number gives 1 here.
    if (m_bLocalIsCam || localIsCam) {
        return 1;
    }
    return (dam >= 0 && dam < kDams) ? m_damPresent[static_cast<size_t>(dam)] : 0;
}

void CAudioCardPresence::SetDamNotResponding(int dam, int flag) {
    std::lock_guard guard(m_lock);
    if (dam >= 0 && dam < kDams) {
        m_damNotResponding[static_cast<size_t>(dam)] = flag;
    }
}

int CAudioCardPresence::IsDamNotResponding(int dam) const {
    std::lock_guard guard(m_lock);
    return (dam >= 0 && dam < kDams) ? m_damNotResponding[static_cast<size_t>(dam)] : 0;
}

void CAudioCardPresence::SetLocalInterfaceIsCam(bool cam) {
    std::lock_guard guard(m_lock);
    m_bLocalIsCam = cam;
}

void CAudioCardPresence::SetAdcCard(CCardDef* card) {
    std::lock_guard guard(m_lock);
    m_pAdcCard = card;
}

// The lock covers the pointer, not the card, whose lifetime is the card table's matter.
CCardDef* CAudioCardPresence::GetAdcCard() const {
    std::lock_guard guard(m_lock);
    return m_pAdcCard;
}
