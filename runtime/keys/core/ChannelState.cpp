/*
 * Gives callers one set of getters and setters for a radio channel, whether it is a whole TRC or
 * one receiver of a TRI. Live state is read through ReadChannel and written through WriteChannel,
 * which pick the card type by dynamic_cast; the configured volume range and receive level come
 * straight from the TRC or the receiver data. Select and mute changes also save the local volumes,
 * and selecting can end a phone patch. SetPatchGroupStatus turns a channel's old and new patch
 * group into registry moves and notifications.
 */
#include "runtime/keys/core/ChannelState.h"

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CTriRcvrData.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/ChannelKey.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/CPhonePatchHost.h"
#include "runtime/keys/core/HandlerRegistries.h"

namespace {
constexpr int kDefaultMaxVolume = 100;
// The resource event that tells a channel's keys of a patch group move.

CRtTrcInfo* AsTrc(CCardDef* card) {
    // A null card may come through here: dynamic_cast of a null pointer yields null, so it is
    // treated like a card of another type.
    return dynamic_cast<CRtTrcInfo*>(card);
}

CRtTriInfo* AsTri(CCardDef* card) {
    return dynamic_cast<CRtTriInfo*>(card);
}

// Reads a TRC's value, or receiver n's (n - 1 to the card) of a TRI.
template <class T, class TrcRead, class TriRead>
T ReadChannel(CCardDef* card, int n, T otherwise, TrcRead trcRead, TriRead triRead) {
    if (CRtTrcInfo* trc = AsTrc(card)) {
        return static_cast<T>(trcRead(*trc));
    }
    if (CRtTriInfo* tri = AsTri(card)) {
        return static_cast<T>(triRead(*tri, n - 1));
    }
    return otherwise;
}

// Writes a TRC's value, or receiver n's of a TRI, on the card and its
// linked card.
template <class TrcWrite, class TriWrite>
void WriteChannel(CCardDef* card, int n, TrcWrite trcWrite, TriWrite triWrite) {
    // Both cards get the same value. A null partner fails both casts and is skipped.
    for (CCardDef* target : {card, GetLinkedCard(card)}) {
        if (CRtTrcInfo* trc = AsTrc(target)) {
            trcWrite(*trc);
        } else if (CRtTriInfo* tri = AsTri(target)) {
            triWrite(*tri, n - 1);
        }
    }
}

// The configured receiver n (1 to 3) of a TRI; null for another card or n.
const CTriRcvrData* Receiver(CCardDef* card, int n) {
    const CRtTriInfo* tri = AsTri(card);
    // GetRcvrData takes the 1-based number as it is, whereas the live state calls in ReadChannel
    // and WriteChannel take n - 1: receiver 2 is GetRcvrData(2) but GetVolumeLevel(1).
    return tri != nullptr ? tri->GetRcvrData(n) : nullptr;
}

}  // namespace

void SaveChannelVolumes() {
    const std::filesystem::path path = CurrentGroupFilePath("VULOCAL.SET");
    // With no path for the current group there is nowhere to write, and the save is skipped
    // without a message.
    if (!path.empty()) {
        ThePositionState().SaveLocalVolumes(path, 0, 0);
    }
}

int GetChannelSelectState(CCardDef* card, int n) {
    return ReadChannel<int>(
        card, n, 0, [](const CRtTrcInfo& trc) { return trc.IsSelected(); },
        [](const CRtTriInfo& tri, int r) { return tri.IsSelected(r); });
}

void SetChannelSelectState(int on, CCardDef* card, int n) {
    // Without this guard a card of another type would change no flag, yet could still release the
    // patch and save the volumes.
    if (AsTrc(card) == nullptr && AsTri(card) == nullptr) {
        return;
    }
    WriteChannel(
        card, n, [on](CRtTrcInfo& trc) { trc.SetSelected(on); },
        [on](CRtTriInfo& tri, int r) { tri.SetSelected(r, on); });
    CPhonePatchHost* patch = ThePositionRuntime().Service<CPhonePatchHost>().Installed();
    // Only selecting can end the patch; deselecting leaves it on. With the patch on TRC A,
    // selecting A or its linked card keeps it, while selecting a different channel releases it and
    // shows the message.
    if (on != 0 && patch != nullptr && patch->IsPhonePatchOn()) {
        const CCardDef* patched = patch->GetPhonePatchTrc();
        if (patched != card && patched != GetLinkedCard(card)) {
            patch->ReleasePhonePatch();
            ShowOperatorMessage(OperatorMessageId::PhonePatchCanceled);
        }
    }
    SaveChannelVolumes();
}

int IsChannelMuted(CCardDef* card, int n) {
    return ReadChannel<int>(
        card, n, 0, [](const CRtTrcInfo& trc) { return trc.IsMuted(); },
        [](const CRtTriInfo& tri, int r) { return tri.IsMuted(r); });
}

void SetChannelMuted(int on, CCardDef* card, int n) {
    if (AsTrc(card) == nullptr && AsTri(card) == nullptr) {
        return;
    }
    WriteChannel(
        card, n, [on](CRtTrcInfo& trc) { trc.SetMuted(on); },
        [on](CRtTriInfo& tri, int r) { tri.SetMuted(r, on); });
    SaveChannelVolumes();
}

uint8_t GetChannelVolumeLevel(CCardDef* card, int n) {
    return ReadChannel<uint8_t>(
        card, n, 0, [](const CRtTrcInfo& trc) { return trc.GetVolumeLevel(); },
        [](const CRtTriInfo& tri, int r) { return tri.GetVolumeLevel(r); });
}

// Changes the cards only. Unlike the select and mute setters it does not call SaveChannelVolumes,
// so a caller that needs the save must make it.
void SetChannelVolumeLevel(uint8_t level, CCardDef* card, int n) {
    WriteChannel(
        card, n, [level](CRtTrcInfo& trc) { trc.SetVolumeLevel(level); },
        [level](CRtTriInfo& tri, int r) { tri.SetVolumeLevel(r, level); });
}

void SetChannelVolumeStep(uint8_t step, CCardDef* card, int n) {
    WriteChannel(
        card, n, [step](CRtTrcInfo& trc) { trc.SetVolumeStep(step); },
        [step](CRtTriInfo& tri, int r) { tri.SetVolumeStep(r, step); });
}

int GetChannelMinVolume(CCardDef* card, int n) {
    if (const CRtTrcInfo* trc = AsTrc(card)) {
        return trc->m_nVolumeMin;
    }
    const CTriRcvrData* receiver = Receiver(card, n);
    return receiver != nullptr ? receiver->m_nVolumeMin : 0;
}

int GetChannelMaxVolume(CCardDef* card, int n) {
    if (const CRtTrcInfo* trc = AsTrc(card)) {
        return trc->m_nVolumeMax;
    }
    const CTriRcvrData* receiver = Receiver(card, n);
    // A TRI that has no receiver n gets the same 0 to 100 range as a card of another type.
    return receiver != nullptr ? receiver->m_nVolumeMax : kDefaultMaxVolume;
}

float GetChannelLevelSetting(CCardDef* card, int n) {
    if (const CRtTrcInfo* trc = AsTrc(card)) {
        return trc->m_fReceiveLevel;
    }
    const CTriRcvrData* receiver = Receiver(card, n);
    return receiver != nullptr ? receiver->m_fReceiveLevel : 0.0F;
}

uint8_t GetChannelPatchNumber(CCardDef* card, int n) {
    return ReadChannel<uint8_t>(
        card, n, 0, [](const CRtTrcInfo& trc) { return trc.GetPatchGroup(); },
        [](const CRtTriInfo& tri, int r) { return tri.GetPatchGroup(r); });
}

uint8_t GetChannelPrevPatchNumber(CCardDef* card, int n) {
    return ReadChannel<uint8_t>(
        card, n, 0, [](const CRtTrcInfo& trc) { return trc.GetPreviousPatchGroup(); },
        [](const CRtTriInfo& tri, int r) { return tri.GetPreviousPatchGroup(r); });
}

// Compares the two group numbers the card holds and brings the registry in line with them. The
// card must already hold both the new and the previous group when this is called; neither is
// changed here.
void SetPatchGroupStatus(uint32_t location) {
    // For location 0x0002001F the card index is 0x1F and the sub-index 2; only four bits of the
    // sub-index are kept.
    const auto index = static_cast<uint8_t>(location & 0xFF);
    const int sub = static_cast<int>((location >> 16) & 0x0F);
    CCardDef* card = TheCardTable().GetCard(index);
    if (card == nullptr) {
        return;
    }
    // The sub-index goes in the high byte and the card index in the low one: 2 and 0x1F give
    // 0x021F, used both as registry item and as notification address.
    const auto resource = static_cast<uint16_t>(sub << 8 | index);
    const uint8_t group = GetChannelPatchNumber(card, sub);
    const uint8_t old = GetChannelPrevPatchNumber(card, sub);
    if (group == old) {
        return;
    }
    CChannelKeyListMap& registry = PatchGroupRegistry();
    // Leaving comes before joining, and each registry change before its event, so a key told of
    // the move finds the registry already updated. A move from group 3 to 5 sends 0x300, then
    // 0x501. A channel that was unpatched skips the first step, and one that ends unpatched skips
    // the second.
    if (old != 0) {
        registry.Remove(old, ChannelKeyItem(resource));
        NotifyByResource(resource, StatusEvent::PatchGroupStatus, 0, static_cast<intptr_t>(old) << 8,
                         nullptr);
    }
    if (group != 0) {
        registry.Add(group, ChannelKeyItem(resource));
        NotifyByResource(resource, StatusEvent::PatchGroupStatus, 0, static_cast<intptr_t>(group) << 8 | 1,
                         nullptr);
    }
}
