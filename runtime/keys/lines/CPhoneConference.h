#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCardDef;
class CPhoneLine;
class CPhoneLineManager;

// The phone conference of this position: its lines and radio channels,
// the card commands that join and connect its members, and the keying of
// its channels when a radio transmit keys during a call. Part of the
// telephone line controller; main thread only.
class CPhoneConference {
public:
    // Most members of the phone conference (lines and channels together),
    // and most lines in it.
    static constexpr size_t kMaxConferenceMembers = 4;

    explicit CPhoneConference(CPhoneLineManager& parts) : m_parts(parts) {}
    CPhoneConference(const CPhoneConference&) = delete;
    CPhoneConference& operator=(const CPhoneConference&) = delete;

    void Reset();

    bool IsConferenceActive() const { return m_nConference != 0; }
    // The Conference key sets the flag when it asks for a line's
    // conference, before the card reports the member.
    void SetConferenceActive(int active) { m_nConference = active != 0 ? 1 : 0; }
    void RequestLineConference(CPhoneLine* line);
    void RequestChannelConference(CCardDef* channel);
    void AddConferenceLine(CPhoneLine* line);
    void RemoveConferenceLine(CPhoneLine* line);
    void AddConferenceChannel(CCardDef* channel);
    // With removeFromList 0 the channel stays in the list (the caller
    // empties it).
    void RemoveConferenceChannel(CCardDef* channel, int removeFromList);
    // Every channel leaves the conference and the list.
    void RemoveAllChannels();
    // The line leaves the list, without a command.
    void RemoveFromConferenceLines(const CPhoneLine* line);
    // No member left: the conference flag goes.
    void UpdateConferenceFlag();
    // Connects (on 1) or disconnects the new member (its card address,
    // line index, kind 0 line or 1 channel, audio slot) with every other.
    void ConnectConferenceMember(uint16_t card, uint8_t lineIndex, int on, uint8_t kind, uint8_t slot);
    void SelectConferenceChannelAudio(CCardDef* channel, uint16_t address, int join);
    const std::vector<CPhoneLine*>& GetConferenceLines() const { return m_conferenceLines; }
    const std::vector<CCardDef*>& GetConferenceChannels() const { return m_conferenceChannels; }

    // A radio transmit keyed (1) or unkeyed (0); 1 when the conference
    // channels were keyed instead.
    int OnTransmitKey(int on);
    // 0 (with operator message 210) while the conference channels are
    // keyed by the controller and a transmit asks to key.
    int CanTransmit(int on);

private:
    // True, with operator message 1115, when the conference has no room left.
    bool RefuseWhenFull() const;
    // The join (1) or leave (0) command of a line (its index) or a channel
    // (index 0) with the position letter and the own address.
    void SendJoin(uint16_t destination, uint8_t lineIndex, uint8_t join) const;

    CPhoneLineManager& m_parts;
    int32_t m_nConference = 0;
    std::vector<CPhoneLine*> m_conferenceLines;   // not owned
    std::vector<CCardDef*> m_conferenceChannels;  // not owned
    // The controller keyed the conference channels for a transmit key.
    int32_t m_nConferenceKeyed = 0;
    // Set while the controller keys or unkeys the conference channels.
    bool m_bKeyingConference = false;
};
