#pragma once

#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The Phone Hold Pickup key: shows the line held longest (by this position
// only, or anywhere) and the number of held lines, and picks that line up.
class CPhoneHoldPickupHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneHoldPickupHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneHoldPickup;
    static constexpr size_t kMaxName = 15;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    int GetHeldCount() const { return m_nHeldCount; }
    const std::string& GetPickupName() const { return m_strName; }
    bool IsPickedUp() const { return m_nPickedUp != 0; }
    // The held line a press would pick up now; null when none is held.
    CPhoneLine* HeldLineToPickUp() { return FindHeldLine(); }

private:
    // The held line to pick up (its active line), counting the held lines.
    CPhoneLine* FindHeldLine();
    void RefreshDisplay();

    int32_t m_nHeldCount = 0;
    std::string m_strName;
    int32_t m_nPickedUp = 0;
    int32_t m_nPending = 0;
};
