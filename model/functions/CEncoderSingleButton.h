#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CCardData.h"
#include "model/functions/CEncoderFormatBase.h"
#include "model/functions/FunctionClassMacros.h"

class CQelMap;

// "Encoder Single Button": sends one stored paging call, optionally steering
// the transmitting channel first (burst tone, TRC, frequency, site). The
// key's own CData binding is the TRC it steers to.
//
// Block by version; the site card block and the CData block follow in every
// case, in that order:
//   3 (written): format (object record), call number, group name, reserved
//     index, auto-send, programmable, steering types, burst type, burst
//     frequency (float), burst digits, frequency, site I/O port, restore
//     site, site binding kind, version 3 text (WORDs but the float and the
//     strings);
//   2: as 3 without the version 3 text, which keeps its value;
//   1: format, call number, a string read and dropped, group name, reserved
//     index, auto-send, programmable, steering types, burst frequency,
//     frequency, site I/O port, restore site, site binding kind; burst type
//     becomes 1 and the burst digits empty;
//   other: none of the own fields; the format held has been dropped.
class CEncoderSingleButton : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEncoderSingleButton)

    // Bits of the steering types.
    enum : uint16_t {
        STEER_BURST_TONE = 0x1,
        STEER_TRC = 0x2,
        STEER_FREQUENCY = 0x4,
        STEER_SITE = 0x8,
    };

    // True when both keys have a format, the formats are equal and every
    // other setting is equal: the reserved index, both texts (version 3 text
    // and group name), the call number, auto-send, programmable, restore
    // site and the steering part (SameSteering).
    bool Matches(const CEncoderSingleButton& other) const;
    // True when the steering part of the two keys is equal: steering types,
    // bound card, burst type, burst frequency, burst digits, frequency, site
    // I/O port, site card and site channel. The call stack lets two pages
    // follow each other on the same channels only when this holds.
    bool SameSteering(const CEncoderSingleButton& other) const;
    // The bound TRC's inter-page delay in milliseconds, as its definition in
    // `cards` holds it, when the key steers at all and its bound card is a
    // TRC there; else 0.
    int GetInterPageDelay(const CQelMap& cards) const;

    std::string m_strVersion3Text;  // carried and compared; no editor page sets it
    // Owned; a copy of the key takes a clone of it.
    std::unique_ptr<CEncoderFormatBase> m_pFormat;
    std::string m_strCallNumber;    // "Call Number"
    std::string m_strGroupName;     // "Group Name"
    int16_t m_nReservedIndex = -1;  // carried and compared; no editor page sets it
    int32_t m_bAutoSend = 0;        // flag "Auto-Send "; archived as a WORD
    // Flag "Programmable": the position program replaces the call number by
    // the call programmed under the key's caption, when there is one.
    int32_t m_bProgrammable = 0;                   // archived as a WORD
    uint16_t m_wSteeringTypes = 0;                 // STEER_ bits
    uint16_t m_wBurstType = 1;                     // 1 "Single", 2 "DTMF"
    float m_fBurstFrequency = 0.0f;                // Hz, 0 to 3000; with burst type 1
    std::string m_strBurstDigits;                  // at most 6 characters; with burst type 2
    uint16_t m_wFrequency = 0;                     // 0 to 15 "F1" to "F16"
    uint16_t m_wSiteIoPort = 0;                    // 0 to 5 shown as "1" to "6"
    CCardData m_siteCard;                          // the site channel's card
    int32_t m_bRestoreSite = 1;                    // flag "Restore Site after steering"; archived as a WORD
    uint16_t m_wSiteBindingKind = BIND_NOT_BOUND;  // "Site Channel", coded like the binding kind
};
