/*
 * Ages out the ringing of lines and keeps a single tone generator in step with the lines that
 * still ring here. UpdateRinging walks the card table, counts the ringing lines per ring sound,
 * then compares those counts with the tone being played and stops, swaps or starts it.
 * StartRingTone starts a sound at once for one line, under the same phone cell and mute group
 * conditions. The muted groups are the only state kept between calls.
 */
#include "runtime/keys/lines/CPhoneRinging.h"

#include <algorithm>
#include <array>

#include "model/FunctionTypeIds.h"
#include "platform/TickCount.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

int CPhoneRinging::UpdateRinging() {
    std::array<int, kRingSoundCount> counts{};
    int e911Tone = -1;
    int any = 0;
    const uint32_t now = GetTickCount32();
    CPhoneLineHost* services = m_parts.GetServices();
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (line->IsRinging() == 0) {
            continue;
        }
        // This test comes before the phone cell and mute checks, so a line that could not sound
        // here is timed out as well. A difference of 7000 ms still rings, 7001 stops it.
        if (TickDiff(line->GetRingTick(), now) > kRingTimeoutMs) {
            // Cleared before the notifications, so whoever they reach already finds the line not
            // ringing.
            line->SetRinging(0);
            NotifyHandlers(FunctionTypeId::PhoneAnswer, 3, -1, &m_parts);
            if (services != nullptr) {
                services->SendLineStatusToServer(*line);
                services->SendRingingStopped(line->GetName());
            }
            continue;
        }
        if (!CLineCallFields::HasPhoneCellHere(*line) || IsGroupRingMuted(line->GetLineGroup())) {
            continue;
        }
        const int sound = line->GetRingSound();
        // A sound outside 0 to 11 has no counter, so such a line does not count as ringing in the
        // result either.
        if (sound >= 0 && sound < kRingSoundCount) {
            counts.at(static_cast<size_t>(sound)) += 1;
            any = 1;
            if (line->IsQtiLine()) {
                e911Tone = sound;
            }
        }
    }
    CToneGenerator* tones = services != nullptr ? services->GetToneGenerator() : nullptr;
    if (tones == nullptr) {
        return any;
    }
    auto lowest = [&counts] {
        const auto it = std::find_if(counts.begin(), counts.end(), [](int n) { return n > 0; });
        return it != counts.end() ? static_cast<int>(it - counts.begin()) : 0;
    };
    if (any == 0) {
        if (tones->IsToneOn() != 0) {
            tones->StopTone();
        }
        return any;
    }
    const int level = services->GetRingLevel();
    if (tones->IsToneOn() != 0) {
        int tone = 0;
        int priority = 0;
        tones->GetTone(tone, priority);
        // Any line ringing with the tone's sound keeps it going. With tone 5 on and counts for 3
        // and 5, tone 5 stays, which avoids a switch on each pass.
        const bool stillRings =
            tone >= 0 && tone < kRingSoundCount && counts.at(static_cast<size_t>(tone)) > 0;
        if (e911Tone >= 0) {
            if (!(priority == 1 && stillRings)) {
                tones->StopTone();
                tones->StartTone(e911Tone, 1, level);
            }
        } else if (!stillRings) {
            tones->StopTone();
            tones->StartTone(lowest(), 0, level);
        }
    } else {
        tones->StartTone(lowest(), 0, level);
    }
    return any;
}

void CPhoneRinging::StartRingTone(CPhoneLine* line) {
    if (line == nullptr || !CLineCallFields::HasPhoneCellHere(*line) ||
        IsGroupRingMuted(line->GetLineGroup())) {
        return;
    }
    CPhoneLineHost* services = m_parts.GetServices();
    CToneGenerator* tones = services != nullptr ? services->GetToneGenerator() : nullptr;
    if (tones != nullptr) {
        tones->StartTone(line->GetRingSound(), line->IsQtiLine() ? 1 : 0, services->GetRingLevel());
    }
}

void CPhoneRinging::AddRingMuteGroup(std::string_view group) {
    // Only the key matters; the null value is never read, and adding a group twice leaves one
    // entry.
    m_ringMutedGroups[std::string(group)] = nullptr;
}

void CPhoneRinging::RemoveRingMuteGroup(std::string_view group) {
    const auto it = m_ringMutedGroups.find(group);
    if (it != m_ringMutedGroups.end()) {
        m_ringMutedGroups.erase(it);
    }
}

bool CPhoneRinging::IsGroupRingMuted(std::string_view group) const {
    // A line without a group cannot be muted, even if an empty name was added.
    return !group.empty() && m_ringMutedGroups.find(group) != m_ringMutedGroups.end();
}
