#include <cstdlib>
#include <string>
#include <string_view>

#include "model/NotificationIds.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/status/CStatusProcessHndlr.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sound numbers of "Play Sound" for an emergency ANI.
constexpr uint32_t kSoundEmergencyGeStar = 4;
constexpr uint32_t kSoundEmergency = 0;

}  // namespace

void CStatusProcessHndlr::Ani(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    auto* trc =
        card != nullptr && card->GetCardType() == kCardTypeTrc ? DynamicDowncast<CRtTrcInfo>(card) : nullptr;
    if (trc == nullptr || !p.Has(9) || trc->m_nAniDecoderType != p.B(7) || trc->m_nAniModel != p.B(8)) {
        return;
    }
    // The text of n bytes from byte 10 ends with a NUL at byte 10 + n, which
    // must lie inside the packet.
    const size_t n = p.B(9);
    if (n == 0 || !p.Has(10 + n) || p.B(10 + n) != 0) {
        return;
    }
    std::string text(p.Text(10, n));
    const int decoder = p.B(7);
    const int model = p.B(8);
    if (decoder == 0 && model == 0) {
        // MDC-1200: four digits of unit id, "TX" ordinary, "EMR" emergency.
        if (Contains(text, "ACK") || text.size() < 4) {
            return;
        }
        const std::string unit = text.substr(0, 4);
        if (unit == trc->m_strAniReceiverId) {
            return;
        }
        for (const char c : unit) {
            if (!IsDigit(c)) {
                return;
            }
        }
        if (Contains(text, "TX")) {
            PostAni(*trc, s, unit, false, kSoundEmergency);
        } else if (Contains(text, "EMR")) {
            PostAni(*trc, s, unit, true, kSoundEmergency);
        }
    } else if (decoder == 1 && model == 0) {
        // GE-Star C-Mark I: the status character 5, '1' ordinary, '7' emergency.
        if (trc->m_nGeStarAlwaysEmergency == 1 && text.size() > 5) {
            text[5] = '7';
        }
        if (text.size() <= 11) {
            return;
        }
        const std::string unit = text.substr(6, 1) + text.substr(1, 4);
        if (text[5] == '1') {
            PostAni(*trc, s, unit, false, kSoundEmergencyGeStar);
        } else if (text[5] == '7') {
            PostAni(*trc, s, unit, true, kSoundEmergencyGeStar);
        }
    } else if (decoder == 1 && model == 1) {
        // GE-Star voted ANI: the unit number with its group and emergency bits.
        if (text.size() <= 11) {
            return;
        }
        auto unit = static_cast<uint16_t>(std::atoi(text.substr(1, 4).c_str()));
        if (text[6] >= '1' && text[6] <= '4') {
            unit = static_cast<uint16_t>(unit + 2048 * (text[6] - '0'));
        }
        if (text[9] == '7') {
            unit = static_cast<uint16_t>(unit | 0x8000);
        }
        Post(NotifyId::AniVotedMessage, static_cast<uint32_t>(unit) << 16 | s);
    } else if (decoder == 2 && model == 0) {
        // Transcrypt: the unit id at 15 to 18, one earlier when 18 ends the line.
        if (text.size() <= 19) {
            return;
        }
        const char c = text[18];
        const std::string unit = c == '\n' || c == '\r' || c == ' ' ? text.substr(14, 4) : text.substr(15, 4);
        PostAni(*trc, s, unit, Contains(text, "EM"), kSoundEmergency);
    }
}

void CStatusProcessHndlr::PostAni(CRtTrcInfo& trc, uint16_t s, std::string_view unitId, bool emergency,
                                  int sound) {
    if (!emergency) {
        trc.SetLastAni(unitId);
        Post(NotifyId::AniMessageFromCard, s);
        return;
    }
    trc.SetEmergencyAni(unitId);
    Post(NotifyId::AniMessageFromCard, 0x10000U | s);
    Post(NotifyId::PlaySound, static_cast<uint32_t>(sound));
}
