/*
 * Shows a talk group's name as the key caption and moves through a fixed table of status lines,
 * one step per press. Presses share the step index, while caption changes arrive separately
 * through OnNotify and leave the step alone.
 */
#include "runtime/keys/efj/CEFJGroupCellHndlr.h"

#include <array>

#include "model/functions/CEFJGroupCell.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"
#include "runtime/keys/efj/EfjKeyTexts.h"

IMPLEMENT_SERIAL_CLASS(CEFJGroupCellHndlr, CKeyPressHndlr, 0)

namespace {

using EfjKeyTexts::SLine;

// What each step of the demonstration shows.
constexpr std::array<SLine, CEFJGroupCellHndlr::kSteps> kStepLines{{
    {1, "Caller", RGB(255, 255, 0), KeyColour::Black},
    {2, "Select", KeyColour::Black, RGB(0, 255, 0)},
    {2, "Mute", KeyColour::Black, RGB(255, 255, 0)},
    {3, "Ptch 1", KeyColour::Black, RGB(0, 255, 255)},
    {3, "Emer", KeyColour::White, KeyColour::Red},
    {4, "Xmit", KeyColour::White, KeyColour::Red},
    {4, "Busy", KeyColour::White, KeyColour::Red},
    {4, "Fail", RGB(0, 255, 64), KeyColour::Red},
}};

}  // namespace

CEFJGroupCellHndlr::CEFJGroupCellHndlr() = default;

const CEFJGroupCell* CEFJGroupCellHndlr::Data() const {
    return dynamic_cast<const CEFJGroupCell*>(m_pFunctionData);
}

void CEFJGroupCellHndlr::InitHandler() {
    const CEFJGroupCell* data = Data();
    if (CKeyView* view = GetKeyView(); view != nullptr && data != nullptr) {
        view->SetCaption(EfjKeyTexts::GroupName(data->m_wGroupId));
    }
}

int CEFJGroupCellHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CKeyView* own = GetKeyView();
    if (event == 0 || own == nullptr) {
        return 1;
    }
    own->ClearStatusLine(kStepLines[static_cast<size_t>(m_nStep)].line);
    // The index moves before drawing, so the first press shows step 1, "Select". The eighth press
    // wraps from 7 to 0 and shows "Caller".
    m_nStep = (m_nStep + 1) % kSteps;
    EfjKeyTexts::Show(*own, kStepLines[static_cast<size_t>(m_nStep)]);
    return 1;
}

int CEFJGroupCellHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    const CEFJGroupCell* data = Data();
    CKeyView* view = GetKeyView();
    const auto slot = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    const auto group = static_cast<uint16_t>(value & 0xFFFF);
    // A cell that is not assignable, or follows another slot, answers 0 and keeps its caption.
    if (view == nullptr || data == nullptr || data->m_bAssignable != 1 || data->m_wAssignableGroup != slot) {
        return 0;
    }
    // Only the caption changes; m_wGroupId is not written, so InitHandler still draws the stored
    // group.
    view->SetCaption(EfjKeyTexts::GroupName(group));
    return 1;
}
