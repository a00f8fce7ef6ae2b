#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One card of the rack as a script names it: a cage and slot ("0:5"), a
// card name of the system map ("FIRE" or "\"FIRE DISPATCH\""), the local
// interface card of every position ("cic") or of the position whose PIC
// sits at a cage and slot ("cic@0:2").
struct CRackSelector {
    enum class EKind { slot, name, everyCic, positionCic };
    EKind m_eKind = EKind::slot;
    uint16_t m_wIndex = 0;  // cage * 16 + slot (slot, positionCic)
    std::string m_strName;  // name
};

// One line of a rack script, parsed; the syntax is in tests/rack/README.md.
struct CRackCommand {
    enum class EKind {
        none,  // a blank line or a comment
        silent,
        answer,
        delay,
        replyTo,
        selfTest,
        fault,
        badEeprom,
        configFail,
        configOk,
        hardwareId,
        revision,
        loopTest,
        faultBits,
        busFail,
        printer,
        reset,
        t1,
        damResult,
        loopResult,
        lineResult,
        ring,
        hangUp,
        eraseTime,
        eraseFail,
        nak,
        inject,
        wait,
        on,
        every,
    };
    EKind m_eKind = EKind::none;
    CRackSelector m_target;        // the card of a card command or a trigger
    uint32_t m_nValue = 0;         // delay, wait, erase-time (ms); hwid; reply-to address; on: N; bus;
                                   // t1: retries; nak: the record; line-result, ring, hangup: the
                                   // line (1 to 4)
    uint8_t m_bySelfTest1 = 0;     // selftest; fault-bits: A; t1: sent; loop-result: the bits
    uint8_t m_bySelfTest2 = 0;     // selftest; fault-bits: B; t1: successes
    bool m_bFlag = false;          // loop-test: pass; t1: down
    std::string m_strText;         // revision; printer: on, off or silent; erase-fail: main, boot or none;
                                   // line-result: pass, fail or silent
    std::vector<uint8_t> m_bytes;  // inject; dam-result: the three masks, low byte first
    std::optional<uint16_t> m_injectTo;          // inject: the PIC index of the position
    uint8_t m_byOpcode = 0;                      // on, every
    std::optional<uint8_t> m_subType;            // on, every
    std::shared_ptr<const CRackCommand> m_then;  // on, every: the command to run
};

// Parses one script line. False with a reason when the line is malformed;
// a blank line or one starting with '#' gives the kind none.
bool ParseRackCommand(std::string_view line, CRackCommand* command, std::string* error);

// Splits a line into words: blanks separate, double quotes keep blanks in a
// word, '#' outside quotes starts a comment. False on an unended quote.
bool SplitRackWords(std::string_view line, std::vector<std::string>* words);

// "C:S" with a cage and slot of 0 to 15 each; the card index.
std::optional<uint16_t> ParseCageSlot(std::string_view text);

// The card index as the transcript and the command line write it: "C:S".
std::string CageSlotText(uint16_t index);
