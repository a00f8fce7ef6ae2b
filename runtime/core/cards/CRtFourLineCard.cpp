/*
 * Keeps the run-time state that two four-line card classes share and supplies their line settings,
 * with a default wherever a line has no record. A status packet refreshes the test bytes, and the
 * path check later turns their clear bits into errors. The standby flag and the redundancy
 * settings together decide whether a card or its backup partner serves the lines. Line, standby
 * and test data are read and written under the card's lock, while the partner lookup runs without
 * it. Saving and restoring use one fixed byte layout and have to change together.
 */
#include "runtime/core/cards/CRtFourLineCard.h"

#include <algorithm>

#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/device/CardConversions.h"

namespace {

// Line path test errors: test byte 2 bits 0 to 7, test byte 3 bits 0 to 3.
constexpr int kErrFirstPathByte2 = 150;
// Follows on from the eight codes of byte 2, so bit 3 of byte 3 gives 158 + 3 = 161.
constexpr int kErrFirstPathByte3 = 158;

// Defaults of a line whose record is missing.
constexpr int32_t kDefaultFlashInterval = 500;
constexpr int32_t kDefaultDelayAfterFlash = 1000;

}  // namespace

// The base class takes the packet first, whatever its length. A packet under 16 bytes still
// updates the base but leaves the earlier test bytes as they were.
template <class D, class R>
void CRtFourLineCard<D, R>::TakeStatus(std::span<const uint8_t> packet) {
    D::TakeStatus(packet);
    if (packet.size() < 16) {
        return;
    }
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    // Three bytes from offset 13 end at index 15, hence the minimum of 16 above.
    std::copy_n(packet.begin() + 13, m_testBytes.size(), m_testBytes.begin());
}

template <class D, class R>
uint16_t CRtFourLineCard<D, R>::SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t slot3) {
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    this->m_audioSlots = {slot0, slot1, slot2, slot3};
    return 4;
}

// Accepts whatever block is given, even an empty one, so this call never reports a configuration
// difference for these cards.
template <class D, class R>
int CRtFourLineCard<D, R>::ConfigMatches(std::span<const uint8_t>) const {
    return 1;
}

template <class D, class R>
uint8_t CRtFourLineCard<D, R>::GetTestByte(int which) const {
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    return which >= 1 && which <= 3 ? m_testBytes[static_cast<size_t>(which) - 1] : 0;
}

// Like the getters below, this relies on LineRecord giving null both for n outside 0 to 3 and for
// a line without a record; either case ends in the default.
template <class D, class R>
int32_t CRtFourLineCard<D, R>::GetDefaultSpeaker(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_nDefaultSpeaker : 0;
}

template <class D, class R>
int32_t CRtFourLineCard<D, R>::GetFlashInterval(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_nFlashInterval : kDefaultFlashInterval;
}

template <class D, class R>
int32_t CRtFourLineCard<D, R>::GetDelayAfterFlash(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_nDelayAfterFlash : kDefaultDelayAfterFlash;
}

template <class D, class R>
int32_t CRtFourLineCard<D, R>::GetRingSound(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_nRingSound : 0;
}

// A missing record counts as enabled here and for recording, unlike the speaker and ring sound,
// which fall back to 0.
template <class D, class R>
int32_t CRtFourLineCard<D, R>::IsBargeInEnabled(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_nEnableBargeIn : 1;
}

template <class D, class R>
int32_t CRtFourLineCard<D, R>::IsRecordingEnabled(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_nEnableRecording : 1;
}

template <class D, class R>
std::string CRtFourLineCard<D, R>::GetLineGroup(int n) const {
    const auto* line = LineRecord(n);
    return line != nullptr ? line->m_strPhoneLineGroup : std::string();
}

template <class D, class R>
int32_t CRtFourLineCard<D, R>::IsStandby() const {
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    return m_nStandby;
}

// The tick is stamped on every call, even when the flag keeps its value, so it tells when standby
// was last set, not when it last changed.
template <class D, class R>
void CRtFourLineCard<D, R>::SetStandby(int32_t flag) {
    const uint32_t now = GetTickCount32();
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    m_nStandby = flag;
    m_dwStandbyTime = now;
}

template <class D, class R>
uint32_t CRtFourLineCard<D, R>::GetStandbyTime() const {
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    return m_dwStandbyTime;
}

// Both cards must agree on the pairing. The checks on the partner guard against a name that leads
// to no card, to another class, to this card itself or to a card with redundancy off.
template <class D, class R>
R* CRtFourLineCard<D, R>::GetBackupPartner(const CQelMap* map) const {
    if (this->m_nRedundant != 1 || this->m_strBackupName.empty()) {
        return nullptr;
    }
    const CQelMap& cards = map != nullptr ? *map : TheCardTable();
    auto* partner = dynamic_cast<R*>(cards.FindCard(this->m_strBackupName));
    if (partner == nullptr || partner == this || partner->GetCardType() != this->GetCardType() ||
        partner->m_nRedundant != 1) {
        return nullptr;
    }
    // The partner must name this card back by its card name.
    const std::string ownName = cards.GetCardNameByData(this->m_card);
    // The empty test has to come first: a partner with an empty backup name would otherwise match
    // a card that has no name in this map.
    if (ownName.empty() || partner->m_strBackupName != ownName) {
        return nullptr;
    }
    return partner;
}

// Never returns null, since each failed condition falls back to this card. It goes one step only:
// the partner's own standby flag is not looked at.
template <class D, class R>
R* CRtFourLineCard<D, R>::GetLineCard(const CQelMap* map) {
    auto* self = static_cast<R*>(this);
    if (this->m_nRedundant != 1 || IsStandby() == 0) {
        return self;
    }
    R* partner = GetBackupPartner(map);
    return partner != nullptr ? partner : self;
}

template <class D, class R>
size_t CRtFourLineCard<D, R>::SaveState(std::span<uint8_t> buffer) const {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    uint8_t* s = buffer.data();
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    for (size_t i = 0; i < 4; ++i) {
        const CTelLineState& line = this->m_telLines[i];
        s[i] = line.m_byState;
        s[4 + i] = static_cast<uint8_t>(line.m_nRinging);
        PutWordLowFirst(s + 8 + 2 * i, line.m_wOwner);
        s[16 + i] = line.m_byPatch;
        PutWordLowFirst(s + 20 + 2 * i, line.m_wPatchChannel);
        s[28 + i] = line.m_byConference;
        PutWordLowFirst(s + 32 + 2 * i, line.m_wLineWord);
    }
    PutDwordLowFirst(s + 40, static_cast<uint32_t>(m_nStandby));
    PutDwordLowFirst(s + 44, m_dwStandbyTime);
    s[48] = m_auxIo.GetInputs();
    s[49] = m_auxIo.GetRelays();
    // The packed status takes the 14 bytes from 50 to 63; if its size changes, kPackedStateSize
    // has to change with it.
    this->SaveStatus(
        std::span<uint8_t, CRtCardDef::kPackedStatusSize>(s + 50, CRtCardDef::kPackedStatusSize));
    return kPackedStateSize;
}

// Mirrors the offsets of SaveState. The size is checked before anything is written, so a short
// buffer cannot leave the card half restored.
template <class D, class R>
int CRtFourLineCard<D, R>::RestoreState(std::span<const uint8_t> buffer) {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    const uint8_t* s = buffer.data();
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    for (size_t i = 0; i < 4; ++i) {
        CTelLineState& line = this->m_telLines[i];
        line.m_byState = s[i];
        line.m_nRinging = s[4 + i];
        line.m_wOwner = GetWordLowFirst(s + 8 + 2 * i);
        line.m_byPatch = s[16 + i];
        line.m_wPatchChannel = GetWordLowFirst(s + 20 + 2 * i);
        line.m_byConference = s[28 + i];
        line.m_wLineWord = GetWordLowFirst(s + 32 + 2 * i);
    }
    m_nStandby = static_cast<int32_t>(GetDwordLowFirst(s + 40));
    m_dwStandbyTime = GetDwordLowFirst(s + 44);
    m_auxIo.SetInputs(s[48]);
    m_auxIo.SetRelays(s[49]);
    this->RestoreStatus(
        std::span<const uint8_t, CRtCardDef::kPackedStatusSize>(s + 50, CRtCardDef::kPackedStatusSize));
    return 1;
}

// Cards of another class fail the cast and are left alone. When both cards of a pair are passed in
// turn, the first puts the second in standby and the second then returns early, so just one of
// them ends up marked.
template <class D, class R>
void CRtFourLineCard<D, R>::MarkDemoStandbyOf(CCardDef& card, const CQelMap& map) {
    auto* self = dynamic_cast<R*>(&card);
    if (self == nullptr || self->IsStandby() != 0) {
        return;
    }
    if (R* partner = self->GetBackupPartner(&map)) {
        partner->SetStandby(1);
    }
}

// The standby time becomes the moment of the reset, not 0.
template <class D, class R>
void CRtFourLineCard<D, R>::ResetFourLineState() {
    typename CRtTelCard<D, 4>::Guard guard(this->m_lock);
    this->ResetLines();
    m_testBytes.fill(0);
    m_nStandby = 0;
    m_dwStandbyTime = GetTickCount32();
    m_auxIo.Reset(this);
}

// A set bit means the path passed. The test bytes must come from a status report first: after a
// reset they are 0, which would read as twelve failures.
template <class D, class R>
void CRtFourLineCard<D, R>::RaiseLinePathErrors(CErrorReportHost* log, uint16_t location) const {
    const uint8_t byte2 = GetTestByte(2);
    const uint8_t byte3 = GetTestByte(3);
    // Runs from the highest bit down, so higher codes are raised first. With byte 2 at 0xFD only
    // bit 1 is clear, and error 151 is raised.
    for (int bit = 7; bit >= 0; --bit) {
        if ((byte2 & (1U << bit)) == 0) {
            this->RaiseCardError(log, kErrFirstPathByte2 + bit, location);
        }
    }
    for (int bit = 3; bit >= 0; --bit) {
        if ((byte3 & (1U << bit)) == 0) {
            this->RaiseCardError(log, kErrFirstPathByte3 + bit, location);
        }
    }
}

// The member definitions are visible in this source only, so each pair of classes needs an
// instantiation here or its users fail to link.
template class CRtFourLineCard<CQplInfo, CRtQplInfo>;
template class CRtFourLineCard<CQtiInfo, CRtQtiInfo>;
