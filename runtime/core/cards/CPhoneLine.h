#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/CObject.h"
#include "platform/CTime.h"

class CCardDef;
class CCardTable;
class CRtQplInfo;
class CRtQtiInfo;
class CRtTrcTelInfo;

// The key under which a telephone line is found: its line index (0 to 3)
// in bits 8 and up, the low 8 bits of its card's index below.
constexpr uint16_t MakeLineKey(int lineIndex, int cardIndex) {
    return static_cast<uint16_t>((lineIndex << 8) | (cardIndex & 0xFF));
}

// Baudot decoding: the character of a 5-bit code in the letters row or,
// with `figures` set, in the figures row; 0 for the shift codes 27 and 31
// (and for code 5 in the figures row).
char BaudotCharacter(uint8_t code, bool figures);

// One telephone line of the rack: the single line of a TR-TEL card or one
// of the four lines of a QPL or QTI card. The card table creates and owns
// the line objects; the line refers to its runtime card object, which the
// card table's card map owns.
//
// The line is a facade: its state, ringing, conference, patch, caller ID,
// ANI and ALI data live in the card that serves it (for a QPL or QTI of a
// redundant pair in standby, the backup partner; else its own card). The
// line keeps only its call bookkeeping (times, hold, answer kind), which
// the main thread changes without a lock; the answer and release times and
// the two call flags under the line lock; and the TDD state and texts
// under the TDD lock, which the status thread writes too.
class CPhoneLine : public CObject {
    DECLARE_RUNTIME_CLASS(CPhoneLine)
public:
    // Function type of the "Phone Answer" keys and the event announcing a
    // new ringing call to them.
    static constexpr int kFunctionPhoneAnswer = 125;
    static constexpr int kEventRinging = 6;
    // Answer kinds.
    static constexpr int32_t kAnswerSeized = 0;
    static constexpr int32_t kAnswerIncoming = 1;
    static constexpr int32_t kAnswerResumed = 2;
    // TDD modes.
    static constexpr int32_t kTddBaudot = 1;
    // Longest decoded TDD block.
    static constexpr size_t kTddBlockMax = 79;
    // Most characters each TDD text keeps; older text goes first. A TDD
    // sends at most 5 to 6 characters a second in Baudot (30 in ASCII), so
    // this holds well over an hour of unbroken Baudot text and a quarter
    // of an hour of ASCII, far more than the display's panes show or a
    // call record carries, while a copy of it stays a matter of
    // microseconds on the main thread however long a call lasts.
    static constexpr size_t kTddTextMax = 32768;

    CPhoneLine(std::string name, int32_t lineIndex, CCardDef* card, int32_t lineType, uint16_t cardIndex);
    ~CPhoneLine() override;

    CPhoneLine(const CPhoneLine&) = delete;
    CPhoneLine& operator=(const CPhoneLine&) = delete;

    // The table whose cards the line's redundancy lookups use; the
    // program's card table until one is set.
    void SetCardTable(const CCardTable* table) { m_pTable = table; }

    const std::string& GetName() const { return m_strName; }
    // 0 to 3 on a QPL or QTI, 0 on a TR-TEL.
    int32_t GetLineIndex() const { return m_nLineIndex; }
    // The line's own card (not necessarily the one serving it).
    CCardDef* GetCard() const { return m_pCard; }
    // Card type code of the line's card: 8, 9 or 10.
    int32_t GetLineType() const { return m_nLineType; }
    bool IsQtiLine() const;
    // QPL or QTI: (cage << 4) | slot of the serving card; TR-TEL (and a
    // line without its card): the card index it was made with.
    uint16_t GetCardIndex() const;
    // The line key on the serving card.
    uint16_t GetLineAddress() const;
    // The card serving the line now, null for a line without a telephone card.
    CCardDef* GetServingCard() const;

    // Forwarded to the serving card; a line without a telephone card
    // answers the value in brackets.
    uint8_t GetLineState() const;  // [0]
    // Stores the state in the serving card and keeps the call bookkeeping:
    // answer kind, state, hold, resume and idle times, the TDD state.
    void SetLineState(uint8_t state);
    int32_t IsRinging() const;  // [0]
    // A first ringing report of a call announces it to the "Phone Answer"
    // keys; every one stamps the card's ring tick. 0 ends the call's ringing.
    void SetRinging(int32_t flag);
    uint32_t GetRingTick() const;  // [0]
    void SetConferenced(uint8_t value);
    void GetConferenced(uint8_t& value) const;  // [0]
    void SetPatch(uint8_t flag, uint16_t channel);
    void GetPatch(uint8_t& flag, uint16_t& channel) const;  // [0, 0]
    // On line for the position (its 16-bit address), then not ringing.
    void SetOnLine(uint16_t position);
    uint16_t GetOwnerPosition() const;  // [0]
    // 1 when the serving card's card state is not ready. [1]
    int IsCardOffline() const;
    // Slot 0 for a TR-TEL, the line's own slot on a QPL or QTI. [0]
    uint8_t GetAudioSlot() const;

    // The line's settings: from the TR-TEL card's definition, or the serving
    // QPL/QTI card's line record.
    int32_t GetRingSound() const;        // [0]
    int32_t IsBargeInEnabled() const;    // [1]
    int32_t IsRecordingEnabled() const;  // [1]
    int32_t GetFlashInterval() const;    // [500]
    int32_t GetDelayAfterFlash() const;  // [1000]; always 1000 on a TR-TEL
    int32_t GetDefaultSpeaker() const;   // [0]
    std::string GetLineGroup() const;    // [empty]

    // QPL lines only: the caller ID texts; the buffer is zero-filled and
    // takes at most its size - 1 characters.
    void GetCallerNumber(std::span<char> buffer) const;
    void GetCallerName(std::span<char> buffer) const;
    // QTI lines only: when the card reported the call [CTime()], the ALI
    // text (at most 1023 characters) and the ANI spill.
    CTime GetCallTime() const;
    void GetAliText(std::span<char> buffer) const;
    void ClearAliText();
    void AppendAliText(std::string_view text);
    // Copies the stored spill and returns its length; other lines leave the
    // buffer untouched and return 0.
    size_t GetAniData(std::span<uint8_t> buffer) const;
    // The caller's number from the ANI spill (QTI lines only). Both buffers
    // are zero-filled and take at most their size - 1 characters; the
    // number goes to `number`, a 26-byte spill's second number to `second`.
    // The result is the emergency flag.
    int32_t GetAniNumber(std::span<char> number, std::span<char> second) const;
    // The 3-digit area code of NPD index 0 to 3 of the line (the system's
    // when the line uses the system assignments); "000" for another index
    // or a line without a QTI line record.
    std::string GetNpdText(int index) const;
    // Digit values as characters ('0' + value).
    static std::string DigitsToText(std::span<const uint8_t> digits);

    // Own call bookkeeping.
    CTime GetRingStartTime() const { return m_ringStartTime; }
    CTime GetStateTime() const { return m_stateTime; }
    CTime GetIdleTime() const { return m_idleTime; }
    CTime GetResumeTime() const { return m_resumeTime; }
    int32_t GetAnswerKind() const { return m_nAnswerKind; }
    // Seconds between the last hold and the following resume.
    int64_t GetHoldDuration() const { return m_nHoldDuration; }
    int32_t IsRingAnnounced() const { return m_nRingAnnounced; }
    // 1 when the line is on hold; the hold time and position in any case.
    int GetHoldInfo(CTime& time, uint16_t& position) const;
    void StampHold(uint16_t position);
    // 1 for two different lines of two QPL (or two QTI) cards that are
    // each other's backup partners.
    int IsBackupPartnerLine(const CPhoneLine& other) const;
    // The same-numbered line of the backup partner when this card has
    // redundancy on and the partner is not in standby; else this line.
    CPhoneLine* GetActiveLine();

    // Start and release times the card reported (line lock).
    void SetAnswerTime(CTime time);
    void SetReleaseTime(CTime time);
    CTime GetAnswerTime() const;
    CTime GetReleaseTime() const;
    void SetAliComplete(int32_t flag);
    int32_t IsAliComplete() const;
    void SetCallInfoSent(int32_t flag);
    int32_t IsCallInfoSent() const;
    // The telephone line manager's own call fields, kept for it (line lock).
    struct CallFields {
        std::array<int32_t, 5> m_words{};
        // The transfer number (its time in word 3).
        std::string m_strText;
        // The path of the call's recording.
        std::string m_strRecordingFile;
    };
    CallFields GetCallFields() const;
    void SetCallFields(const CallFields& fields);

    // TDD (TDD lock). Mode 1 is Baudot, any other ASCII; a mode other than
    // 0 marks TDD detected.
    void SetTddMode(int32_t mode, int32_t value);
    int32_t GetTddMode() const;
    int32_t IsTddDetected() const;
    // The carry-over mode last reported with the TDD mode: 0 none, 1 HCO,
    // 2 VCO.
    int32_t GetTddCarryOver() const;
    // The card detected TDD in a mode (0: none): mode and detected flag
    // change, the carry-over mode stays.
    void SetDetectedTddMode(int32_t mode);
    // TDD detected from received characters: the flag is set, the mode
    // and the carry-over mode stay.
    void SetTddDetected();
    // Single-character Baudot decoding with the line's shift state; 0 for a
    // shift code.
    char DecodeTddChar(uint8_t code);
    // Kind 2 takes the code as the character itself, any other kind decodes
    // it; a character is appended to the received-character text (its
    // newest kTddTextMax characters kept) and given in `character`. Returns
    // 0 when nothing was appended.
    int AddTddChar(uint8_t code, int kind, char& character);
    // A TDD block report: the count at byte 8, the characters from byte 9,
    // decoded by the mode and appended to the message text after a line
    // feed; ends a send in progress. Beyond kTddTextMax characters the
    // oldest blocks go whole, so the text still starts with a line feed. A
    // count past the packet's payload (byte 6) drops the report.
    void OnTddBlock(std::span<const uint8_t> packet);
    // Starts sending `count` characters: 5 a second in Baudot, else 30.
    void StartTddSend(uint32_t count);
    uint32_t GetTddSendDuration() const;
    // 1 once the estimated send time has passed (or nothing is being sent).
    int IsTddSendDone();
    void GetTddText(std::string& characters, std::string& message) const;

private:
    // Calls f on the serving card (typed) and returns its result, or the
    // fallback for a line without a telephone card.
    template <class T, class F>
    T Forward(T fallback, F&& f) const;
    // The same for the serving QPL or QTI card only.
    template <class T, class F>
    T ForwardFourLine(T fallback, F&& f) const;
    // The table the line's redundancy lookups use.
    const CCardTable& Table() const;

    std::string m_strName;
    int32_t m_nLineIndex;
    CCardDef* m_pCard;
    int32_t m_nLineType;
    uint16_t m_wCardIndex;
    CRtTrcTelInfo* m_pTel = nullptr;
    CRtQplInfo* m_pQpl = nullptr;
    CRtQtiInfo* m_pQti = nullptr;
    const CCardTable* m_pTable = nullptr;

    int32_t m_nRingAnnounced = 0;
    CTime m_ringStartTime;
    CTime m_stateTime;
    CTime m_holdTime;
    CTime m_resumeTime;
    uint16_t m_wHoldPosition = 0xFFFF;
    int64_t m_nHoldDuration = 0;
    int32_t m_nAnswerKind = 0;
    CTime m_idleTime;

    mutable std::mutex m_lineLock;
    CTime m_answerTime;
    CTime m_releaseTime;
    int32_t m_nCallInfoSent = 0;
    int32_t m_nAliComplete = 0;
    CallFields m_callFields;

    mutable std::mutex m_tddLock;
    int32_t m_nTddDetected = 0;
    int32_t m_nTddMode = kTddBaudot;
    int32_t m_nTddModeValue = 0;
    int32_t m_nShiftState = 0;
    std::string m_strTddChars;
    std::string m_strTddMessage;
    int32_t m_nTddSending = 0;
    uint32_t m_dwTddSendStart = 0;
    uint32_t m_dwTddSendDuration = 0;
};
