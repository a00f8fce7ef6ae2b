#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class CPhoneLine;
class CPhoneLineManager;

// The telephone lines at this position: it takes (answers or seizes), holds
// and releases them, follows the lines the cards report on line or idle,
// routes the line audio (headset, default speaker, level), mutes the line
// microphones, finds the lines the keys ask for and keeps the position
// letter, the count of lines on line here and the last calling number.
// Part of the telephone line controller; main thread only.
class CPhoneLines {
public:
    // The last calling number keeps at most 35 characters.
    static constexpr size_t kCallingNumberSize = 36;
    // A line that went idle less than this many seconds ago is not taken
    // for an outgoing call.
    static constexpr int64_t kIdleGuardSeconds = 3;

    explicit CPhoneLines(CPhoneLineManager& parts) : m_parts(parts) {}
    CPhoneLines(const CPhoneLines&) = delete;
    CPhoneLines& operator=(const CPhoneLines&) = delete;

    // When the screens are first ready: the position letter, every line to
    // its default speaker at level 0, no last calling number, microphone
    // not muted.
    void Init();
    // When the screens are ready again: the position letter is taken again
    // and every line not on line here goes back to its default speaker.
    void Reinit();
    void Reset();

    // Takes the line on line (answer or seize). Running: command 94/0 and
    // the card's report does the rest. Demo Mode: the line goes on line
    // here as a card report would make it. Any other state: operator
    // message 1 and nothing else.
    void AnswerLine(CPhoneLine* line);
    // The line went on line at this position: other own lines go on hold
    // (not a backup partner line, not a fellow conference member), the
    // headset takes the line, the count goes up.
    void OnLineTaken(std::string_view lineName);
    // The line went idle: the count is taken again; the last line off
    // disconnects the headset, another goes back to its speaker.
    void OnLineIdle(std::string_view lineName);
    void HoldLine(CPhoneLine* line);
    void HoldAllLines();
    // Releases every line this position has on line, ends the conference
    // channels unless a held line still is in the conference, and keeps
    // the dialled number for Redial.
    void ReleaseLines();
    void RouteLineToSpeaker(CPhoneLine* line);
    void SetLineLevel(CPhoneLine* line, uint8_t level);
    // The line to the telephone headset (on) or back to its speaker (off);
    // without a line only the on flag is sent.
    void ConnectHeadset(int on, CPhoneLine* line);

    // The first line on line at this position; null when none.
    CPhoneLine* FindOwnLineOnline() const;
    // The first line with a phone cell key here, card not off line, idle
    // for at least 3 seconds, of the group (an empty group matches any).
    CPhoneLine* FindIdleLine(std::string_view group) const;
    // The ringing line of the group that started ringing first (its active
    // line); null when none rings.
    CPhoneLine* FindRingingLine(std::string_view group) const;
    bool HasLinesOnline() const { return m_nLinesOnline > 0; }
    // Counts the lines on line at this position into the count and returns it.
    int CountLinesOnline();
    int GetLinesOnline() const { return m_nLinesOnline; }
    // 'A' + the own position's place in the position map; 0 before Init.
    char GetPositionLetter() const { return m_chPositionLetter; }
    const char* GetLastCallingNumber() const { return m_lastCallingNumber.data(); }

    void MuteLineMicrophones(int mute, int forced);
    int IsMicrophoneMuted() const { return m_nMicMuted; }
    void SetMicrophoneMuted(int muted) { m_nMicMuted = muted != 0 ? 1 : 0; }

private:
    // 'A' + the number of positions before the own one in the position map.
    void TakePositionLetter();

    CPhoneLineManager& m_parts;
    char m_chPositionLetter = 0;
    int32_t m_nLinesOnline = 0;
    std::array<char, kCallingNumberSize> m_lastCallingNumber{};
    int32_t m_nMicMuted = 0;
};
