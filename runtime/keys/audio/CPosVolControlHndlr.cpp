/*
 * Maps a slider position to a card level and a recorded level back to a slider position, with the
 * store holding the recorded value. CanPress and OnKey resolve the key's position name through
 * StoreOfCard and return 0 for an unknown name. During a drag, levels go out at a limited rate;
 * event 0 then sends the last one, tells the other keys and saves the file. OnNotify runs the
 * other way, from the store to the slider.
 */
#include "runtime/keys/audio/CPosVolControlHndlr.h"

#include <algorithm>

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CPosVolControl.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/core/AudioLevels.h"

IMPLEMENT_SERIAL_CLASS(CPosVolControlHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kMaxLevel = CPosVolData::kMaxLevel;
}  // namespace

const CPosVolControl* CPosVolControlHndlr::Data() const {
    return dynamic_cast<const CPosVolControl*>(m_pFunctionData);
}

void CPosVolControlHndlr::InitHandler() {
    m_byLevel = 0;
    // The send interval starts here, so a drag event that falls within it only updates m_byLevel.
    m_dwLastSent = GetTickCount32();
    const CPosVolControl* data = Data();
    CPosVolStore* store = GetPosVolStore();
    if (data != nullptr && store != nullptr) {
        // For another known position this also sends the speaker and the recorded level to the
        // card, before any press.
        store->SetPositionSpeaker(data->m_strPositionName, data->m_nDefaultSpeaker);
        m_byLevel = static_cast<uint8_t>(store->GetPositionLevel(data->m_strPositionName));
    }
}

CPosVolStore* CPosVolControlHndlr::StoreOfCard(int& index) const {
    const CPosVolControl* data = Data();
    CPosVolStore* store = GetPosVolStore();
    if (data == nullptr || store == nullptr) {
        return nullptr;
    }
    index = TheCardTable().IndexOfName(data->m_strPositionName);
    return index >= 0 ? store : nullptr;
}

int CPosVolControlHndlr::CanPress(int& event) {
    int index = -1;
    CPosVolStore* store = StoreOfCard(index);
    if (store == nullptr) {
        return 0;
    }
    int code = 0;
    if (index == Runtime().PositionState().GetOwnCardIndex()) {
        code = OperatorMessageId::PositionVolumeRefused;
    } else if (store->IsAllMuted() != 0) {
        code = OperatorMessageId::PositionVolumesMuted;
    }
    return AllowOrRefuse(code, event);
}

int CPosVolControlHndlr::LevelOfPosition(int position) const {
    const CPosVolControl* data = Data();
    if (data == nullptr) {
        return 0;
    }
    const int lo = static_cast<int>(data->m_dMinimumVolume);
    const int hi = static_cast<int>(data->m_dMaximumVolume);
    // Adding 50 before each division by 100 rounds to the nearest whole number. With a range of 20
    // to 80 and position 50, the inner part is 20 + 3050 / 100 = 50, and the level is (750 + 50) /
    // 100 = 8.
    const int level = ((lo + ((hi - lo) * position + 50) / 100) * kMaxLevel + 50) / 100;
    // A range reaching outside 0 to 100 could otherwise give a level the store's file format
    // rejects on loading.
    return std::clamp(level, 0, kMaxLevel);
}

int CPosVolControlHndlr::PositionOfLevel(int level) const {
    const CPosVolControl* data = Data();
    if (data == nullptr) {
        return 0;
    }
    const int lo = std::max(static_cast<int>(data->m_dMinimumVolume), 0);
    const int hi = std::min(static_cast<int>(data->m_dMaximumVolume), 100);
    if (lo == hi) {
        return lo;
    }
    // The division truncates: a range of 0 to 100 and level 8 give 80000 / 1500 = 53.
    return lo + (hi - lo) * level * 100 / 1500;
}

int CPosVolControlHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    int index = -1;
    CPosVolStore* store = StoreOfCard(index);
    if (store == nullptr) {
        return 0;
    }
    const CPosVolControl* data = Data();
    if (event != 0) {
        m_byLevel = static_cast<uint8_t>(LevelOfPosition(viewResult));
        const uint32_t now = GetTickCount32();
        if (TickDiff(m_dwLastSent, now) > AudioLevel::SliderIntervalMs) {
            m_dwLastSent = now;
            store->SetPositionVolume(data->m_strPositionName, m_byLevel, 1);
        }
        return 1;
    }
    // The release does not read viewResult. It sends the level left by the last drag event, which
    // the rate limit may have held back.
    store->SetPositionVolume(data->m_strPositionName, m_byLevel, 1);
    NotifyHandlers(kFunctionType, PositionKeyEvent::OtherKeyActed, index, this);
    store->SavePosVol();
    return 1;
}

int CPosVolControlHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    const CPosVolControl* data = Data();
    CPosVolStore* store = GetPosVolStore();
    if (functionType != kFunctionType || data == nullptr || store == nullptr ||
        (event != PositionKeyEvent::Refresh && event != PositionKeyEvent::OtherKeyActed)) {
        return 0;
    }
    // The notice carries the card index of the changed position, so keys for other positions drop
    // out here, as does the sender.
    if (event == PositionKeyEvent::OtherKeyActed &&
        (source == this || value != TheCardTable().IndexOfName(data->m_strPositionName))) {
        return 0;
    }
    m_byLevel = static_cast<uint8_t>(store->GetPositionLevel(data->m_strPositionName));
    SetKeyState(PositionOfLevel(m_byLevel), nullptr, 1);
    if (event == PositionKeyEvent::Refresh) {
        store->SetPositionSpeaker(data->m_strPositionName, data->m_nDefaultSpeaker);
        store->SetPositionVolume(data->m_strPositionName, m_byLevel, 1);
    }
    return 1;
}
