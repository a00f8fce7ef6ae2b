#pragma once

#include <array>
#include <mutex>

class CCardDef;

// Which audio cards this position works with: the three DAMs of the local
// interface (present, not responding) and the system's audio distribution
// card. Accessors hold the store's lock for the access itself.
class CAudioCardPresence {
public:
    static constexpr int kDams = 3;

    virtual ~CAudioCardPresence() = default;

    void SetDamPresent(int dam, int flag);
    // 1 for every DAM when the local interface is the USB audio module
    // (SetLocalInterfaceIsCam; the position state also asks the local CIC
    // definition).
    virtual int IsDamPresent(int dam) const { return DamPresent(dam, false); }
    void SetDamNotResponding(int dam, int flag);
    int IsDamNotResponding(int dam) const;
    // The local interface is the USB audio module: every DAM counts as present.
    void SetLocalInterfaceIsCam(bool cam);

    // The runtime object of the system's audio distribution card, set by the
    // card table's build (the card table owns it); null when there is none.
    void SetAdcCard(CCardDef* card);
    CCardDef* GetAdcCard() const;

protected:
    // IsDamPresent with what the caller found of the local interface.
    int DamPresent(int dam, bool localIsCam) const;

private:
    mutable std::mutex m_lock;
    std::array<int, kDams> m_damPresent{1, 0, 0};
    std::array<int, kDams> m_damNotResponding{0, 0, 0};
    bool m_bLocalIsCam = false;
    CCardDef* m_pAdcCard = nullptr;
};
