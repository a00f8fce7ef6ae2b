#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "platform/CTime.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// One unit id of the voted list with the receiver site that heard it.
struct CAniVotedEntry {
    uint16_t m_wUnitId = 0;
    int32_t m_nEmergency = 0;
    CTime m_time;
    std::string m_strVoterChannel;   // 32 characters at most
    std::string m_strSelectChannel;  // 32 characters at most

    // The notification value: unit id in bits 0-14, emergency in bit 31.
    intptr_t NotifyValue() const;
};

// The ANI Voted Display key of a TRC channel: up to 16 received unit ids
// with the voted channel that heard them, emergencies before ordinary ids,
// and a "Play Sound" alarm every 5 seconds while an emergency is listed.
// Acknowledging the first entry (ANI Voted Select) tells every position
// (opcode 93) and selects the channel that talks back through that site.
class CAniVotedDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAniVotedDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AniVotedDisplay;
    static constexpr int kMaxEntries = 16;
    // An ordinary id acknowledged this recently is not listed again.
    static constexpr int kRepeatSeconds = 30;
    static constexpr float kAlarmSeconds = 5.0F;
    static constexpr int kAlarmSound = 4;

    // Empty list, no alarm, the last acknowledged entry cleared with now.
    void InitHandler() override;
    // Event 101: sub (value) 0 add, 1 acknowledge the first entry, 2 remove
    // the first entry when it matches (state = unit id and emergency bit).
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    void Add(uint16_t unitId, int emergency);
    void Acknowledge();
    void Remove(uint16_t unitId, int emergency);

    int GetCount() const { return m_nCount; }
    const CAniVotedEntry& GetEntry(int i) const { return m_entries.at(static_cast<size_t>(i)); }
    const CAniVotedEntry& GetLastAcknowledged() const { return m_lastAcknowledged; }
    int IsAlarmOn() const { return m_nAlarm; }

private:
    // The first voter table row whose voter input hears the unit now.
    void FindVotedChannel(CAniVotedEntry& entry);
    void ShowColumns(int row, const CAniVotedEntry& entry, bool timeOnly);
    // Takes entry 0 out of the list and its row out of the view.
    CAniVotedEntry TakeFirst();
    void UpdateAlarm(const CAniVotedEntry& removed);
    bool HasEmergency() const;

    std::array<CAniVotedEntry, kMaxEntries> m_entries{};
    int m_nCount = 0;
    CAniVotedEntry m_lastAcknowledged;
    CTime m_acknowledgeTime;
    int m_nAlarm = 0;
};

// Selects the TRC channel named `name` (its usable card) alone at this
// position for the voted select: every other channel unselected,
// simultaneous select off, the channel selected at full level and unmuted.
// Nothing when there is no usable card of that name.
void SelectVotedChannel(std::string_view name);
