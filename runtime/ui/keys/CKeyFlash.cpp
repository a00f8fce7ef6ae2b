/*
 * Makes a key flash by keeping its timer in the position's shared list; being in that list is what
 * counts as flashing, as no flag is kept.
 */
#include "runtime/ui/keys/CKeyFlash.h"

#include <utility>

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CFlashingKeyList.h"

CKeyFlash::~CKeyFlash() {
    m_forced = 0;
    Stop();
}

bool CKeyFlash::IsFlashing() const {
    return ThePositionRuntime().Part<CFlashingKeyList>().Contains(&m_timer);
}

void CKeyFlash::Start(CTimedObj::Callback tick, intptr_t param) {
    m_timer.SetCallback(std::move(tick), param);
    m_timer.SetCounts(kFlashTenths, kFlashTenths);
    // NextPhase flips before returning, so the first frame gets phase 1.
    m_phase = 0;
    ThePositionRuntime().Part<CFlashingKeyList>().Add(&m_timer);
}

void CKeyFlash::Stop() {
    m_timer.SetCallback(nullptr, 0);
    ThePositionRuntime().Part<CFlashingKeyList>().Remove(&m_timer);
}
