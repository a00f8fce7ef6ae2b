/*
 * Gives a telephone line the same interface whichever kind of card carries it. Line state,
 * ringing, patches and settings are kept by the card; Forward passes such calls to the card now
 * serving the line, which for a QPL or QTI line may be the redundant partner. The line object
 * itself keeps the call times, the answer kind, the ring mark and the TDD text. m_lineLock guards
 * the answer and release times, the call flags and the call fields, m_tddLock the TDD state, and
 * no method holds both at once. SetLineState ties these together as a call moves between idle, on
 * line and hold.
 */
#include "runtime/core/cards/CPhoneLine.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/CardPacket.h"
#include "platform/TickCount.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcTelInfo.h"

IMPLEMENT_RUNTIME_CLASS(CPhoneLine, CObject)

namespace {

using LineGuard = std::lock_guard<std::mutex>;

constexpr uint8_t kBaudotFigures = 27;
constexpr uint8_t kBaudotLetters = 31;
// The kind with which AddTddChar takes its code as a finished character instead of a Baudot code.
constexpr int kAddAsIs = 2;

// The Baudot rows by 5-bit code (0 for the shift codes).
constexpr std::array<char, 32> kBaudotLettersRow = {'\b', 'E', '\n', 'A', ' ', 'S', 'I', 'U', '\r', 'D', 'R',
                                                    'J',  'N', 'F',  'C', 'K', 'T', 'Z', 'L', 'W',  'H', 'Y',
                                                    'P',  'Q', 'O',  'B', 'G', 0,   'M', 'X', 'V',  0};
constexpr std::array<char, 32> kBaudotFiguresRow = {'\b', '3', '\n', '-', ' ', 0,   '8', '7', '\r', '$', '4',
                                                    '\'', ',', '!',  ':', '(', '5', '"', ')', '2',  '=', '6',
                                                    '0',  '1', '9',  '?', '+', 0,   '.', '/', ';',  0};

// The ANI spill lengths that carry a 10-digit number at d[3], and the one
// that carries a second number at d[15].
constexpr size_t kAniNpdSpill = 10;
constexpr size_t kAniNumberSpills[] = {14, 16, 26};
constexpr size_t kAniTwoNumberSpill = 26;
constexpr size_t kNpdCount = 4;

// Zero-fills the buffer and copies at most its size - 1 characters of the text.
void CopyText(std::span<char> buffer, std::string_view text) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    // For an empty buffer, size() - 1 would wrap round to a huge length.
    if (!buffer.empty()) {
        std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin());
    }
}

}  // namespace

// The mask keeps the index inside the 32 entries whatever the upper bits hold: 0x41 becomes 1,
// which is 'E' in the letters row and '3' in the figures row. A result of 0 means no character;
// the two shift codes give it in both rows, code 5 in the figures row only.
char BaudotCharacter(uint8_t code, bool figures) {
    return (figures ? kBaudotFiguresRow : kBaudotLettersRow)[code & 0x1F];
}

// The casts settle the kind of card once. With a null card, or one of another class, all three
// pointers stay null and the getters answer with their fallback values. The line does not own the
// card, which has to outlive it.
CPhoneLine::CPhoneLine(std::string name, int32_t lineIndex, CCardDef* card, int32_t lineType,
                       uint16_t cardIndex)
    : m_strName(std::move(name)),
      m_nLineIndex(lineIndex),
      m_pCard(card),
      m_nLineType(lineType),
      m_wCardIndex(cardIndex),
      m_pTel(dynamic_cast<CRtTrcTelInfo*>(card)),
      m_pQpl(dynamic_cast<CRtQplInfo*>(card)),
      m_pQti(dynamic_cast<CRtQtiInfo*>(card)),
      m_dwTddSendStart(GetTickCount32()) {}

CPhoneLine::~CPhoneLine() = default;

const CCardTable& CPhoneLine::Table() const {
    // The table is needed to find the serving card and the partner; a line that was given none
    // uses the program's table.
    return m_pTable != nullptr ? *m_pTable : TheCardTable();
}

// Runs f on the card that serves the line, or returns the fallback when the line has no card of
// the three classes. The generic lambda is compiled for each class, so all three must offer the
// method it calls with the same arguments. Setters pass int and return 0 merely because f has to
// return a T.
template <class T, class F>
T CPhoneLine::Forward(T fallback, F&& f) const {
    if (m_pTel != nullptr) {
        return f(*m_pTel);
    }
    if (m_pQpl != nullptr) {
        return f(*m_pQpl->GetLineCard(&Table()));
    }
    if (m_pQti != nullptr) {
        return f(*m_pQti->GetLineCard(&Table()));
    }
    return fallback;
}

// For settings that a TRC telephone card keeps in plain fields or answers without a line index:
// callers deal with m_pTel first, and the lambda need only compile for the QPL and QTI classes.
template <class T, class F>
T CPhoneLine::ForwardFourLine(T fallback, F&& f) const {
    if (m_pQpl != nullptr) {
        return f(*m_pQpl->GetLineCard(&Table()));
    }
    if (m_pQti != nullptr) {
        return f(*m_pQti->GetLineCard(&Table()));
    }
    return fallback;
}

bool CPhoneLine::IsQtiLine() const {
    return m_nLineType == kCardTypeQti;
}

CCardDef* CPhoneLine::GetServingCard() const {
    return Forward<CCardDef*>(nullptr, [](auto& card) -> CCardDef* { return &card; });
}

// For a QPL or QTI line this is the index of the serving card, which can differ from the
// m_wCardIndex given at construction. A serving card in cage 2, slot 5 gives 37.
uint16_t CPhoneLine::GetCardIndex() const {
    if (m_pQpl == nullptr && m_pQti == nullptr) {
        return m_wCardIndex;
    }
    const CCardDef* card = GetServingCard();
    return static_cast<uint16_t>(card->m_card.m_wCage << 4 | (card->m_card.m_wSlot & 0x0F));
}

// After a switch to the partner this is the address of the partner's line, no longer the key under
// which the table entered this object.
uint16_t CPhoneLine::GetLineAddress() const {
    return MakeLineKey(m_nLineIndex, GetCardIndex());
}

uint8_t CPhoneLine::GetLineState() const {
    return Forward<uint8_t>(0, [this](auto& card) { return card.GetLineState(m_nLineIndex); });
}

void CPhoneLine::SetLineState(uint8_t state) {
    // The state before comes from the line's own card: after a switch to
    // the partner the new card may not know the call yet.
    uint8_t old = 0;
    if (m_pTel != nullptr) {
        old = m_pTel->GetLineState();
    } else if (m_pQpl != nullptr) {
        old = m_pQpl->GetLineState(m_nLineIndex);
    } else if (m_pQti != nullptr) {
        old = m_pQti->GetLineState(m_nLineIndex);
    }
    // Written only after the old state was read: as long as the own card is also the serving card,
    // a later read would return the new state.
    Forward<int>(0, [this, state](auto& card) {
        card.SetLineState(state, m_nLineIndex);
        return 0;
    });

    const CTime now = CTime::GetCurrentTime();
    switch (state) {
        case CTelLineState::kOnLine:
            if (old == CTelLineState::kIdle) {
                // The ring mark separates an answered call from a line seized without ringing. It
                // must be read here, before it is cleared below.
                m_nAnswerKind = m_nRingAnnounced == 1 ? kAnswerIncoming : kAnswerSeized;
                LineGuard guard(m_tddLock);
                // The TDD texts of a finished call stay readable while the line is idle and are
                // cleared when the next call begins. Resuming from hold keeps them.
                m_strTddChars.clear();
                m_strTddMessage.clear();
            } else if (old == CTelLineState::kOnHold) {
                m_nAnswerKind = kAnswerResumed;
                m_resumeTime = now;
                // Held at 1000 and resumed at 1045 gives a hold of 45.
                m_nHoldDuration = m_resumeTime.GetTime() - m_holdTime.GetTime();
            }
            m_stateTime = now;
            m_nRingAnnounced = 0;
            break;
        case CTelLineState::kOnHold:
        case CTelLineState::kIdle:
            // Has to come before m_holdTime is stamped again. With a hold at 1000, a resume at
            // 1045 and a second hold at 1100 the duration is 45; worked out after the new stamp it
            // would be -55.
            if (m_nAnswerKind == kAnswerResumed && old == CTelLineState::kOnLine) {
                m_nHoldDuration = m_resumeTime.GetTime() - m_holdTime.GetTime();
            }
            if (state == CTelLineState::kOnHold) {
                m_nRingAnnounced = 0;
                m_holdTime = now;
                SetCallInfoSent(0);
            } else {
                m_idleTime = now;
                {
                    // The inner block gives up the TDD lock before SetAliComplete and
                    // SetCallInfoSent take m_lineLock, so the two locks are never nested.
                    LineGuard guard(m_tddLock);
                    m_nTddDetected = 0;
                    m_nTddMode = kTddBaudot;
                    m_nTddModeValue = 0;
                    m_nShiftState = 0;
                    m_nTddSending = 0;
                }
                SetAliComplete(0);
                SetCallInfoSent(0);
            }
            break;
        default:
            m_nRingAnnounced = 0;
            break;
    }
}

int32_t CPhoneLine::IsRinging() const {
    return Forward<int32_t>(0, [this](auto& card) { return card.IsRinging(m_nLineIndex); });
}

// Called with 1 for as long as ringing is reported: only the first call of a ring stamps the start
// time and tells the answer keys, while each one renews the card's ring tick. Any other value ends
// the ring, so the next 1 counts as a new one. NotifyHandlers belongs to the main thread, and so
// does starting a ring here.
void CPhoneLine::SetRinging(int32_t flag) {
    Forward<int>(0, [this, flag](auto& card) {
        card.SetRinging(flag, m_nLineIndex);
        return 0;
    });
    if (flag != 1) {
        m_nRingAnnounced = 0;
        return;
    }
    if (m_nRingAnnounced == 0) {
        // Marked before the handlers are told, so that a handler calling back with 1 does not
        // announce the ring twice.
        m_nRingAnnounced = 1;
        m_ringStartTime = CTime::GetCurrentTime();
        NotifyHandlers(kFunctionPhoneAnswer, kEventRinging, GetLineAddress(), this);
    }
    Forward<int>(0, [this](auto& card) {
        card.StampRingTick(m_nLineIndex);
        return 0;
    });
}

uint32_t CPhoneLine::GetRingTick() const {
    return Forward<uint32_t>(0, [this](auto& card) { return card.GetRingTick(m_nLineIndex); });
}

void CPhoneLine::SetConferenced(uint8_t value) {
    Forward<int>(0, [this, value](auto& card) {
        card.SetConferenced(value, m_nLineIndex);
        return 0;
    });
}

void CPhoneLine::GetConferenced(uint8_t& value) const {
    value = Forward<uint8_t>(0, [this](auto& card) {
        uint8_t out = 0;
        card.GetConferenced(out, m_nLineIndex);
        return out;
    });
}

void CPhoneLine::SetPatch(uint8_t flag, uint16_t channel) {
    Forward<int>(0, [this, flag, channel](auto& card) {
        card.SetPatch(flag, channel, m_nLineIndex);
        return 0;
    });
}

void CPhoneLine::GetPatch(uint8_t& flag, uint16_t& channel) const {
    flag = 0;
    channel = 0;
    Forward<int>(0, [&](auto& card) {
        card.GetPatch(flag, channel, m_nLineIndex);
        return 0;
    });
}

void CPhoneLine::SetOnLine(uint16_t position) {
    Forward<int>(0, [this, position](auto& card) {
        card.SetOnLine(position, m_nLineIndex);
        return 0;
    });
    // This also clears the ring mark from which SetLineState recognises an incoming call. Where
    // both are called for an answered call, SetLineState has to come first or the call counts as
    // seized.
    SetRinging(0);
}

uint16_t CPhoneLine::GetOwnerPosition() const {
    return Forward<uint16_t>(0, [this](auto& card) { return card.GetOwnerPosition(m_nLineIndex); });
}

int CPhoneLine::IsCardOffline() const {
    // Any state other than ready counts as offline, and so does a line without a card.
    return Forward<int>(1, [](auto& card) { return card.GetCardState() != CRtCardDef::kCardReady ? 1 : 0; });
}

uint8_t CPhoneLine::GetAudioSlot() const {
    return Forward<uint8_t>(0, [this](auto& card) { return card.GetAudioSlot(m_nLineIndex); });
}

int32_t CPhoneLine::GetRingSound() const {
    if (m_pTel != nullptr) {
        return m_pTel->m_nRingSound;
    }
    return ForwardFourLine<int32_t>(0, [this](auto& card) { return card.GetRingSound(m_nLineIndex); });
}

int32_t CPhoneLine::IsBargeInEnabled() const {
    if (m_pTel != nullptr) {
        return m_pTel->m_nEnableBargeIn;
    }
    // Without a card the answer is 1, as for recording below, whereas the ring sound and the
    // speaker fall back to 0.
    return ForwardFourLine<int32_t>(1, [this](auto& card) { return card.IsBargeInEnabled(m_nLineIndex); });
}

int32_t CPhoneLine::IsRecordingEnabled() const {
    if (m_pTel != nullptr) {
        return m_pTel->m_nEnableRecording;
    }
    return ForwardFourLine<int32_t>(1, [this](auto& card) { return card.IsRecordingEnabled(m_nLineIndex); });
}

int32_t CPhoneLine::GetFlashInterval() const {
    if (m_pTel != nullptr) {
        return m_pTel->m_nFlashInterval;
    }
    return ForwardFourLine<int32_t>(500, [this](auto& card) { return card.GetFlashInterval(m_nLineIndex); });
}

int32_t CPhoneLine::GetDelayAfterFlash() const {
    if (m_pTel != nullptr) {
        return 1000;
    }
    return ForwardFourLine<int32_t>(1000,
                                    [this](auto& card) { return card.GetDelayAfterFlash(m_nLineIndex); });
}

int32_t CPhoneLine::GetDefaultSpeaker() const {
    if (m_pTel != nullptr) {
        return m_pTel->GetDefaultSpeaker();
    }
    return ForwardFourLine<int32_t>(0, [this](auto& card) { return card.GetDefaultSpeaker(m_nLineIndex); });
}

std::string CPhoneLine::GetLineGroup() const {
    if (m_pTel != nullptr) {
        return m_pTel->m_strPhoneLineGroup;
    }
    return ForwardFourLine<std::string>({}, [this](auto& card) { return card.GetLineGroup(m_nLineIndex); });
}

void CPhoneLine::GetCallerNumber(std::span<char> buffer) const {
    // Cleared first, so a line that is not on a QPL card hands back an empty text and not what the
    // buffer held before.
    std::fill(buffer.begin(), buffer.end(), '\0');
    if (m_pQpl != nullptr) {
        m_pQpl->GetLineCard(&Table())->GetCallerNumber(m_nLineIndex, buffer);
    }
}

void CPhoneLine::GetCallerName(std::span<char> buffer) const {
    std::fill(buffer.begin(), buffer.end(), '\0');
    if (m_pQpl != nullptr) {
        m_pQpl->GetLineCard(&Table())->GetCallerName(m_nLineIndex, buffer);
    }
}

CTime CPhoneLine::GetCallTime() const {
    // Only QTI lines have a call time; for others a default CTime stands for none.
    return m_pQti != nullptr ? m_pQti->GetLineCard(&Table())->GetCallTime(m_nLineIndex) : CTime();
}

void CPhoneLine::GetAliText(std::span<char> buffer) const {
    std::fill(buffer.begin(), buffer.end(), '\0');
    if (m_pQti != nullptr) {
        m_pQti->GetLineCard(&Table())->GetAliText(m_nLineIndex, buffer);
    }
}

void CPhoneLine::ClearAliText() {
    if (m_pQti != nullptr) {
        m_pQti->GetLineCard(&Table())->ClearAliText(m_nLineIndex);
    }
}

void CPhoneLine::AppendAliText(std::string_view text) {
    if (m_pQti != nullptr) {
        m_pQti->GetLineCard(&Table())->AppendAliText(m_nLineIndex, text);
    }
}

size_t CPhoneLine::GetAniData(std::span<uint8_t> buffer) const {
    return m_pQti != nullptr ? m_pQti->GetLineCard(&Table())->GetAniData(m_nLineIndex, buffer) : 0;
}

std::string CPhoneLine::GetNpdText(int index) const {
    const std::string none = "000";
    if (m_pQti == nullptr || index < 0 || index >= static_cast<int>(kNpdCount)) {
        return none;
    }
    const CRtQtiInfo* card = m_pQti->GetLineCard(&Table());
    // GetLineInfo counts lines from 1, m_nLineIndex from 0.
    const CQtiLineInfo* line = card->GetLineInfo(m_nLineIndex + 1);
    if (line == nullptr || m_nLineIndex < 0 || m_nLineIndex > 3) {
        return none;
    }
    const std::array<const std::string*, kNpdCount> own = {&line->m_strNpd1, &line->m_strNpd2,
                                                           &line->m_strNpd3, &line->m_strNpd4};
    // A value of 1 selects the list shared by the whole card cage map, any other value the line's
    // own four entries.
    const std::string& npd = line->m_nUseSystemNpd == 1
                                 ? Table().m_qelInfo.m_strNpd[static_cast<size_t>(index)]
                                 : *own[static_cast<size_t>(index)];
    // An entry "4155" gives "415". A shorter entry comes back as it is and is not replaced by
    // "000", so a number built from it is shorter too.
    return npd.substr(0, 3);
}

std::string CPhoneLine::DigitsToText(std::span<const uint8_t> digits) {
    std::string text;
    text.reserve(digits.size());
    for (const uint8_t digit : digits) {
        // Each byte is a digit's value, not its character: 5 becomes '5'. A value above 9 runs on
        // past '9' in the character set, so 10 becomes ':'.
        text.push_back(static_cast<char>('0' + digit));
    }
    return text;
}

int32_t CPhoneLine::GetAniNumber(std::span<char> number, std::span<char> second) const {
    std::fill(number.begin(), number.end(), '\0');
    std::fill(second.begin(), second.end(), '\0');
    if (m_pQti == nullptr) {
        return 0;
    }
    // Zero-filled, so d[1] and d[2] can be read below even when the spill is only one byte long.
    std::array<uint8_t, CRtQtiInfo::kAniDataSize> d{};
    const size_t n = GetAniData(d);
    if (n == 0) {
        return 0;
    }
    const std::span<const uint8_t> spill(d.data(), n);
    if (n == kAniNpdSpill) {
        // This length carries seven digits and an index in place of the leading three. Values 0 to
        // 3 pick that NPD entry and return 0, 4 to 7 pick the same four entries and return 1, and
        // others use entry 0. With d[1] = 5, second entry "415" and digits 5 5 5 0 1 2 3 from
        // d[2], the number is "4155550123" and the result 1.
        const uint8_t k = d[1];
        const int npd = k < 4 ? k : (k < 8 ? k - 4 : 0);
        CopyText(number, GetNpdText(npd) + DigitsToText(spill.subspan(2, 7)));
        return k >= 4 && k < 8 ? 1 : 0;
    }
    const int32_t emergency = d[1] == 4 && d[2] == 4 ? 1 : 0;
    // A spill of any other length leaves both texts empty but still returns the flag. The first
    // number takes d[3] to d[12], the second d[15] to d[24], so each listed length covers what is
    // read from it.
    if (std::find(std::begin(kAniNumberSpills), std::end(kAniNumberSpills), n) !=
        std::end(kAniNumberSpills)) {
        CopyText(number, DigitsToText(spill.subspan(3, 10)));
        if (n == kAniTwoNumberSpill) {
            CopyText(second, DigitsToText(spill.subspan(15, 10)));
        }
    }
    return emergency;
}

int CPhoneLine::GetHoldInfo(CTime& time, uint16_t& position) const {
    // Both values are filled in even when the line is not on hold, and are then left over from an
    // earlier hold; the result tells whether they apply.
    time = m_holdTime;
    position = m_wHoldPosition;
    return GetLineState() == CTelLineState::kOnHold ? 1 : 0;
}

// SetLineState stamps the time of a hold but not who holds it; the position is set only here.
void CPhoneLine::StampHold(uint16_t position) {
    m_holdTime = CTime::GetCurrentTime();
    m_wHoldPosition = position;
}

// Only the cards are compared, not the line indexes. A caller that wants the matching line has to
// compare those as well.
int CPhoneLine::IsBackupPartnerLine(const CPhoneLine& other) const {
    if (&other == this) {
        return 0;
    }
    if (m_pQpl != nullptr && other.m_pQpl != nullptr) {
        return m_pQpl->GetBackupPartner(&Table()) == other.m_pQpl ? 1 : 0;
    }
    if (m_pQti != nullptr && other.m_pQti != nullptr) {
        return m_pQti->GetBackupPartner(&Table()) == other.m_pQti ? 1 : 0;
    }
    return 0;
}

// Moves to the line with the same index on the partner card when this card is redundant and the
// partner is not in standby. In every other case, also when the table has no such line, the answer
// is this line, so the result is never null.
CPhoneLine* CPhoneLine::GetActiveLine() {
    const CCardDef* partner = nullptr;
    if (m_pQpl != nullptr && m_pQpl->m_nRedundant == 1) {
        const CRtQplInfo* card = m_pQpl->GetBackupPartner(&Table());
        partner = card != nullptr && card->IsStandby() == 0 ? card : nullptr;
    } else if (m_pQti != nullptr && m_pQti->m_nRedundant == 1) {
        const CRtQtiInfo* card = m_pQti->GetBackupPartner(&Table());
        partner = card != nullptr && card->IsStandby() == 0 ? card : nullptr;
    }
    if (partner == nullptr) {
        return this;
    }
    CPhoneLine* line = Table().FindLineByKey(MakeLineKey(m_nLineIndex, partner->m_card.CardIndex()));
    return line != nullptr ? line : this;
}

void CPhoneLine::SetAnswerTime(CTime time) {
    LineGuard guard(m_lineLock);
    m_answerTime = time;
}

void CPhoneLine::SetReleaseTime(CTime time) {
    LineGuard guard(m_lineLock);
    m_releaseTime = time;
}

CTime CPhoneLine::GetAnswerTime() const {
    LineGuard guard(m_lineLock);
    return m_answerTime;
}

CTime CPhoneLine::GetReleaseTime() const {
    LineGuard guard(m_lineLock);
    return m_releaseTime;
}

void CPhoneLine::SetAliComplete(int32_t flag) {
    LineGuard guard(m_lineLock);
    m_nAliComplete = flag;
}

int32_t CPhoneLine::IsAliComplete() const {
    LineGuard guard(m_lineLock);
    return m_nAliComplete;
}

void CPhoneLine::SetCallInfoSent(int32_t flag) {
    LineGuard guard(m_lineLock);
    m_nCallInfoSent = flag;
}

int32_t CPhoneLine::IsCallInfoSent() const {
    LineGuard guard(m_lineLock);
    return m_nCallInfoSent;
}

CPhoneLine::CallFields CPhoneLine::GetCallFields() const {
    // The fields go in and out as one whole copy, so a reader never sees half an update. The lock
    // is not held between a get and a later set.
    LineGuard guard(m_lineLock);
    return m_callFields;
}

void CPhoneLine::SetCallFields(const CallFields& fields) {
    LineGuard guard(m_lineLock);
    m_callFields = fields;
}

void CPhoneLine::SetTddMode(int32_t mode, int32_t value) {
    LineGuard guard(m_tddLock);
    m_nTddMode = mode;
    m_nTddDetected = mode != 0 ? 1 : 0;
    m_nTddModeValue = value;
}

int32_t CPhoneLine::GetTddMode() const {
    LineGuard guard(m_tddLock);
    return m_nTddMode;
}

int32_t CPhoneLine::IsTddDetected() const {
    LineGuard guard(m_tddLock);
    return m_nTddDetected;
}

int32_t CPhoneLine::GetTddCarryOver() const {
    LineGuard guard(m_tddLock);
    return m_nTddModeValue;
}

// Unlike SetTddMode, this leaves the value returned by GetTddCarryOver unchanged.
void CPhoneLine::SetDetectedTddMode(int32_t mode) {
    LineGuard guard(m_tddLock);
    m_nTddMode = mode;
    m_nTddDetected = mode != 0 ? 1 : 0;
}

void CPhoneLine::SetTddDetected() {
    LineGuard guard(m_tddLock);
    m_nTddDetected = 1;
}

// The shift is remembered from call to call: codes 27, 1, 31, 1 return 0, '3', 0, 'E'. A result of
// 0 means there is nothing to show.
char CPhoneLine::DecodeTddChar(uint8_t code) {
    const uint8_t c = code & 0x1F;
    LineGuard guard(m_tddLock);
    if (c == kBaudotFigures || c == kBaudotLetters) {
        m_nShiftState = c == kBaudotFigures ? 1 : 0;
        return 0;
    }
    return BaudotCharacter(c, m_nShiftState == 1);
}

int CPhoneLine::AddTddChar(uint8_t code, int kind, char& character) {
    const char c = kind == kAddAsIs ? static_cast<char>(code) : DecodeTddChar(code);
    // A shift code or an empty character adds nothing, and the caller's character keeps its old
    // value.
    if (c == 0) {
        return 0;
    }
    character = c;
    // Taken only now because DecodeTddChar locks the same mutex, which a thread must not lock
    // twice.
    LineGuard guard(m_tddLock);
    if (m_strTddChars.size() >= kTddTextMax) {
        // Makes room for one more: at exactly kTddTextMax characters one is erased, and the append
        // brings the text back to the limit.
        m_strTddChars.erase(0, m_strTddChars.size() - kTddTextMax + 1);
    }
    m_strTddChars.push_back(c);
    return 1;
}

void CPhoneLine::OnTddBlock(std::span<const uint8_t> packet) {
    constexpr size_t kCountAt = 8;
    constexpr size_t kTextAt = 9;
    const size_t end = CardPacket::ReceivedSize(packet);
    // The count byte at position 8 must have been received. A packet that ends right after it has
    // no text bytes, so only a count of 0 passes the check below.
    if (end <= kCountAt) {
        return;
    }
    const std::span<const uint8_t> bytes = packet.first(end).subspan(kTextAt);
    const size_t count = packet[kCountAt];
    if (count > bytes.size()) {
        return;  // a count past the payload: a damaged report
    }
    std::string text;
    if (GetTddMode() == kTddBaudot) {
        // Each block starts in letters with a shift of its own, so it neither uses nor disturbs
        // the one DecodeTddChar remembers between single characters.
        bool figures = false;
        for (size_t i = 0; i < count && text.size() < kTddBlockMax; ++i) {
            const uint8_t c = bytes[i] & 0x1F;
            if (c == kBaudotFigures || c == kBaudotLetters) {
                figures = c == kBaudotFigures;
                continue;
            }
            const char character = BaudotCharacter(c, figures);
            if (character == 0) {
                break;  // the figures row's character 0 ends the block
            }
            text.push_back(character);
        }
    } else {
        const auto* first = reinterpret_cast<const char*>(bytes.data());
        const std::string_view all(first, std::min(bytes.size(), kTddBlockMax));
        // In the other modes the text runs to the first zero byte, or to the end of the bytes
        // taken when there is none; the count served only for the check above.
        text.assign(all.substr(0, all.find('\0')));
    }
    LineGuard guard(m_tddLock);
    // The line break goes in front of each block, where the trimming below looks for it.
    m_strTddMessage.push_back('\n');
    m_strTddMessage += text;
    if (m_strTddMessage.size() > kTddTextMax) {
        // The oldest blocks go whole: the text keeps from the first block
        // that starts within the newest kTddTextMax characters.
        const size_t start = m_strTddMessage.find('\n', m_strTddMessage.size() - kTddTextMax);
        // If the limit were 100 and the text had 130 characters, the search would begin at 30; a
        // line break found at 42 would leave 88 characters.
        m_strTddMessage.erase(0, start);
    }
    // A received block also ends a send in progress, so IsTddSendDone answers 1 from here on.
    m_dwTddSendDuration = 0;
    m_nTddSending = 0;
}

void CPhoneLine::StartTddSend(uint32_t count) {
    const uint32_t now = GetTickCount32();
    LineGuard guard(m_tddLock);
    // The time in milliseconds at 5 characters a second for Baudot and 30 for other modes: 10
    // characters take 2000 or 333.
    m_dwTddSendDuration = count * 1000 / (m_nTddMode == kTddBaudot ? 5 : 30);
    m_dwTddSendStart = now;
    m_nTddSending = 1;
}

uint32_t CPhoneLine::GetTddSendDuration() const {
    LineGuard guard(m_tddLock);
    return m_dwTddSendDuration;
}

int CPhoneLine::IsTddSendDone() {
    const uint32_t now = GetTickCount32();
    LineGuard guard(m_tddLock);
    // The unsigned difference stays correct when the tick counter wraps: from 0xFFFFFF00 to 0x100
    // is 512. An elapsed time equal to the duration still counts as sending.
    if (m_nTddSending != 0 && now - m_dwTddSendStart <= m_dwTddSendDuration) {
        return 0;
    }
    m_nTddSending = 0;
    return 1;
}

void CPhoneLine::GetTddText(std::string& characters, std::string& message) const {
    // Both texts are copied under one lock, so they belong to the same moment.
    LineGuard guard(m_tddLock);
    characters = m_strTddChars;
    message = m_strTddMessage;
}
