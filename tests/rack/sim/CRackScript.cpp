/*
 * Turns one line of rack script into a CRackCommand, without running it. SplitRackWords cuts the
 * line into words, and ParseWords picks the parser by the first word, using a table for the
 * commands that name a card. Triggers hold a second command, which goes through ParseWords again.
 * A parser that finds a mistake returns false through Fail, and the command may then be partly
 * filled, so use it only after a true result.
 */
#include "tests/rack/sim/CRackScript.h"

#include <charconv>
#include <map>

namespace {

// Accepts the text only as a whole: "12ab", a sign, a blank or a value beyond 32 bits gives
// nothing. The prefix is removed by hand because from_chars doesn't take one, and a bare "0x" then
// fails as empty.
std::optional<uint32_t> ParseNumber(std::string_view text, int base) {
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Limits the value, not the length: "1F", "0x1F" and "001F" all give 31. Callers that want two
// plain digits check the length themselves.
std::optional<uint8_t> ParseByte(std::string_view text) {
    const auto value = ParseNumber(text, 16);
    if (!value || *value > 0xFF) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(*value);
}

// Returns false so that a parser can report and leave in one statement. A null error drops the
// reason.
bool Fail(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
    return false;
}

// Tries the fixed forms before the free one, as "cic" or "0:5" would otherwise pass for a card
// name. Names aren't looked up here, so an unknown one still parses.
bool ParseSelector(std::string_view text, CRackSelector* selector, std::string* error) {
    if (text == "cic") {
        selector->m_eKind = CRackSelector::EKind::everyCic;
        return true;
    }
    if (text.starts_with("cic@")) {
        const auto index = ParseCageSlot(text.substr(4));
        if (!index) {
            return Fail(error, "\"" + std::string(text) + "\" names no position's CIC (cic@CAGE:SLOT)");
        }
        selector->m_eKind = CRackSelector::EKind::positionCic;
        selector->m_wIndex = *index;
        return true;
    }
    if (const auto index = ParseCageSlot(text)) {
        selector->m_eKind = CRackSelector::EKind::slot;
        selector->m_wIndex = *index;
        return true;
    }
    // A colon marks a failed cage and slot, so "16:0" is an error and not a card called that.
    if (text.find(':') != std::string_view::npos || text.empty()) {
        return Fail(error, "\"" + std::string(text) + "\" is no cage and slot (0:0 to 15:15)");
    }
    selector->m_eKind = CRackSelector::EKind::name;
    selector->m_strName = std::string(text);
    return true;
}

// "OP" or "OP/SUB", both hexadecimal (the sub-type up to 31).
bool ParseOpcode(std::string_view text, CRackCommand* command, std::string* error) {
    // Without a slash the position is npos, and substr then takes the whole text as the opcode.
    const size_t slash = text.find('/');
    const auto opcode = ParseByte(text.substr(0, slash));
    if (!opcode) {
        return Fail(error, "\"" + std::string(text) + "\" is no opcode (hexadecimal OP or OP/SUB)");
    }
    command->m_byOpcode = *opcode;
    // The sub-type stays empty without a slash, which keeps "32" apart from "32/0". With a slash
    // it must be there: "32/" fails.
    if (slash != std::string_view::npos) {
        const auto sub = ParseNumber(text.substr(slash + 1), 16);
        if (!sub || *sub > 31) {
            return Fail(error, "\"" + std::string(text) + "\" has no sub-type of 0 to 1F");
        }
        command->m_subType = static_cast<uint8_t>(*sub);
    }
    return true;
}

// Declared ahead because ParseTrigger and ParseWords call each other.
bool ParseWords(const std::vector<std::string>& words, CRackCommand* command, std::string* error);

using EKind = CRackCommand::EKind;

// Commands that name one card and take a fixed number of further words.
struct CCardVerb {
    EKind m_eKind;
    // Leaves out the verb and the card: "delay 0:5 200" has one.
    size_t m_nArguments;
};

// The argument counts here guard the indexing in ParseCardArguments, so a verb whose case reads
// words[3] must have a count of 2. The transparent comparison allows lookups without building a
// string.
const std::map<std::string, CCardVerb, std::less<>>& CardVerbs() {
    static const std::map<std::string, CCardVerb, std::less<>> verbs = {
        {"silent", {EKind::silent, 0}},
        {"answer", {EKind::answer, 0}},
        {"delay", {EKind::delay, 1}},
        {"reply-to", {EKind::replyTo, 1}},
        {"selftest", {EKind::selfTest, 2}},
        {"fault", {EKind::fault, 0}},
        {"bad-eeprom", {EKind::badEeprom, 0}},
        {"config-fail", {EKind::configFail, 0}},
        {"config-ok", {EKind::configOk, 0}},
        {"hwid", {EKind::hardwareId, 1}},
        {"revision", {EKind::revision, 1}},
        {"loop-test", {EKind::loopTest, 1}},
        {"fault-bits", {EKind::faultBits, 2}},
        {"bus-fail", {EKind::busFail, 1}},
        {"printer", {EKind::printer, 1}},
        {"reset", {EKind::reset, 0}},
        {"erase-time", {EKind::eraseTime, 1}},
        {"erase-fail", {EKind::eraseFail, 1}},
        {"nak", {EKind::nak, 1}},
        {"loop-result", {EKind::loopResult, 1}},
        {"line-result", {EKind::lineResult, 2}},
        {"ring", {EKind::ring, 1}},
        {"hangup", {EKind::hangUp, 1}},
    };
    return verbs;
}

// Needs m_eKind set and the number of words checked beforehand, as ParseWords does; words[2] and
// words[3] are read without a check. Kinds with no arguments end in the default case.
bool ParseCardArguments(const std::vector<std::string>& words, CRackCommand* command, std::string* error) {
    switch (command->m_eKind) {
        case EKind::delay: {
            const auto ms = ParseNumber(words[2], 10);
            if (!ms) {
                return Fail(error, "delay: \"" + words[2] + "\" is no number of milliseconds");
            }
            command->m_nValue = *ms;
            return true;
        }
        case EKind::replyTo: {
            const auto address = ParseNumber(words[2], 16);
            if (!address || *address > 0xFFFF) {
                return Fail(error, "reply-to: \"" + words[2] + "\" is no 16-bit hexadecimal address");
            }
            command->m_nValue = *address;
            return true;
        }
        case EKind::selfTest:
        case EKind::faultBits: {
            const auto first = ParseByte(words[2]);
            const auto second = ParseByte(words[3]);
            if (!first || !second) {
                return Fail(error, words[0] + ": the two status bytes are hexadecimal bytes");
            }
            command->m_bySelfTest1 = *first;
            command->m_bySelfTest2 = *second;
            return true;
        }
        case EKind::hardwareId: {
            const auto id = ParseNumber(words[2], 10);
            if (!id || *id > 15) {
                return Fail(error, "hwid: \"" + words[2] + "\" is no hardware id of 0 to 15");
            }
            command->m_nValue = *id;
            return true;
        }
        case EKind::revision:
            if (words[2].size() != 3) {
                return Fail(error, "revision: \"" + words[2] + "\" is not three characters");
            }
            command->m_strText = words[2];
            return true;
        // Bus 0 is let through on purpose, as the value for no failing bus.
        case EKind::busFail: {
            const auto bus = ParseNumber(words[2], 10);
            if (!bus || *bus > 8) {
                return Fail(error,
                            "bus-fail: \"" + words[2] + "\" is no bus of 1 to 8 (0: every bus passes)");
            }
            command->m_nValue = *bus;
            return true;
        }
        case EKind::printer:
            if (words[2] != "on" && words[2] != "off" && words[2] != "silent") {
                return Fail(error, "printer: on, off or silent, not \"" + words[2] + "\"");
            }
            command->m_strText = words[2];
            return true;
        case EKind::eraseTime:
        case EKind::nak: {
            const auto value = ParseNumber(words[2], 10);
            if (!value) {
                return Fail(error, words[0] + ": \"" + words[2] + "\" is no decimal number");
            }
            command->m_nValue = *value;
            return true;
        }
        case EKind::eraseFail:
            if (words[2] != "main" && words[2] != "boot" && words[2] != "none") {
                return Fail(error, "erase-fail: main, boot or none, not \"" + words[2] + "\"");
            }
            command->m_strText = words[2];
            return true;
        case EKind::loopResult: {
            const auto bits = ParseByte(words[2]);
            // The length check turns away spellings that ParseByte would take, such as "0x1" or
            // "00F".
            if (!bits || words[2].size() > 2) {
                return Fail(error, "loop-result: \"" + words[2] + "\" is no hexadecimal byte of loop bits");
            }
            command->m_bySelfTest1 = *bits;
            return true;
        }
        case EKind::lineResult: {
            // Scripts count lines from 1, while CRackPhoneLines counts from 0, and the value is
            // stored as written. The upper limit is the same for each card here, since the card's
            // type isn't known while parsing.
            const auto line = ParseNumber(words[2], 10);
            if (!line || *line < 1 || *line > 4) {
                return Fail(error, "line-result: \"" + words[2] + "\" is no line of 1 to 4");
            }
            if (words[3] != "pass" && words[3] != "fail" && words[3] != "silent") {
                return Fail(error, "line-result: pass, fail or silent, not \"" + words[3] + "\"");
            }
            command->m_nValue = *line;
            command->m_strText = words[3];
            return true;
        }
        case EKind::ring:
        case EKind::hangUp: {
            const auto line = ParseNumber(words[2], 10);
            if (!line || *line < 1 || *line > 4) {
                return Fail(error, words[0] + ": \"" + words[2] + "\" is no line of 1 to 4");
            }
            command->m_nValue = *line;
            return true;
        }
        case EKind::loopTest:
            if (words[2] != "pass" && words[2] != "fail") {
                return Fail(error, "loop-test: pass or fail, not \"" + words[2] + "\"");
            }
            command->m_bFlag = words[2] == "pass";
            return true;
        default:
            return true;
    }
}

// Reads an optional "to CAGE:SLOT" and then the bytes of the packet. The bytes are appended, so
// the command must come in with m_bytes empty, as ParseWords leaves it.
bool ParseInject(const std::vector<std::string>& words, CRackCommand* command, std::string* error) {
    size_t first = 1;
    // With "to" as the only word after the verb, this is skipped and "to" fails below as a byte.
    if (words.size() > 2 && words[1] == "to") {
        const auto index = ParseCageSlot(words[2]);
        if (!index) {
            return Fail(error, "inject: \"" + words[2] + "\" is no position's PIC (CAGE:SLOT)");
        }
        command->m_injectTo = *index;
        first = 3;
    }
    for (size_t i = first; i < words.size(); ++i) {
        const auto byte = ParseByte(words[i]);
        if (!byte || words[i].size() > 2) {
            return Fail(error, "inject: \"" + words[i] + "\" is no hexadecimal byte");
        }
        command->m_bytes.push_back(*byte);
    }
    // Checked after the loop, so a bad byte is reported before a wrong length.
    if (command->m_bytes.size() < 7 || command->m_bytes.size() > 255) {
        return Fail(error, "inject: a packet is 7 to 255 bytes");
    }
    return true;
}

// on SEL OP[/SUB] [N] COMMAND..., every SEL OP[/SUB] COMMAND...
bool ParseTrigger(const std::vector<std::string>& words, CRackCommand* command, std::string* error) {
    if (words.size() < 4) {
        return Fail(error, words[0] + ": needs a card, an opcode and a command");
    }
    // The selector is read first, so its error wins when both words are wrong.
    if (!ParseSelector(words[1], &command->m_target, error) || !ParseOpcode(words[2], command, error)) {
        return false;
    }
    size_t rest = 3;
    // A trigger without a count gets 1; "every" can't be given another.
    command->m_nValue = 1;
    // In "on 0:5 32/1 3 silent 0:5" the 3 is the count and the command starts at word 4. Without
    // it, word 3 is already the verb. No verb reads as a decimal number, so the two can't be
    // confused.
    if (command->m_eKind == EKind::on) {
        if (const auto count = ParseNumber(words[3], 10)) {
            if (*count == 0) {
                return Fail(error, "on: the packet count starts at 1");
            }
            command->m_nValue = *count;
            rest = 4;
        }
    }
    std::vector<std::string> inner(words.begin() + static_cast<std::ptrdiff_t>(rest), words.end());
    // Reached only when the count was the last word, as four words are certain by now.
    if (inner.empty()) {
        return Fail(error, words[0] + ": needs a command to run");
    }
    // Filled while still writable, then stored as a pointer to const, so copies of the outer
    // command share one inner command that none of them can change.
    auto then = std::make_shared<CRackCommand>();
    if (!ParseWords(inner, then.get(), error)) {
        return false;
    }
    // Triggers don't nest and can't wait. The check follows the parsing, so a malformed inner
    // trigger gives its own error first.
    if (then->m_eKind == EKind::wait || then->m_eKind == EKind::on || then->m_eKind == EKind::every) {
        return Fail(error, words[0] + ": runs a card command or an inject, not \"" + inner[0] + "\"");
    }
    command->m_then = std::move(then);
    return true;
}

// Resets the command first, so nothing from an earlier line remains. Verbs of the table are tried
// before those with a word layout of their own.
bool ParseWords(const std::vector<std::string>& words, CRackCommand* command, std::string* error) {
    *command = CRackCommand();
    // A blank or comment line is a success and leaves the kind at none.
    if (words.empty()) {
        return true;
    }
    const std::string& verb = words[0];
    if (const auto found = CardVerbs().find(verb); found != CardVerbs().end()) {
        command->m_eKind = found->second.m_eKind;
        // The number must match exactly: "selftest 0:5 01 02" has 2 + 2 words, and an extra word
        // is an error, not ignored.
        if (words.size() != 2 + found->second.m_nArguments) {
            return Fail(error, verb + ": takes a card and " + std::to_string(found->second.m_nArguments) +
                                   " more word(s)");
        }
        // The arguments are parsed only once the card is accepted, so the error text names the
        // first mistake.
        return ParseSelector(words[1], &command->m_target, error) &&
               ParseCardArguments(words, command, error);
    }
    if (verb == "t1") {
        // Every CIC's answer to the T1 link test.
        command->m_eKind = EKind::t1;
        command->m_target.m_eKind = CRackSelector::EKind::everyCic;
        if (words.size() == 2 && words[1] == "down") {
            command->m_bFlag = true;
            return true;
        }
        // The counts stay empty unless there are exactly four words, so a wrong number of words
        // and a bad number end in the same error below.
        std::optional<uint32_t> counts[3];
        for (size_t i = 0; i < 3 && words.size() == 4; ++i) {
            counts[i] = ParseNumber(words[i + 1], 10);
        }
        if (!counts[0] || !counts[1] || !counts[2] || *counts[0] > 255 || *counts[1] > 255 ||
            *counts[2] > 255) {
            return Fail(error, "t1: takes SENT OK RETRIES (0 to 255 each) or \"down\"");
        }
        command->m_bySelfTest1 = static_cast<uint8_t>(*counts[0]);
        command->m_bySelfTest2 = static_cast<uint8_t>(*counts[1]);
        command->m_nValue = *counts[2];
        return true;
    }
    if (verb == "dam-result") {
        // Every CIC's answer to the DAM audio tests: the paths that pass,
        // a 24-bit mask per DAM.
        command->m_eKind = EKind::damResult;
        command->m_target.m_eKind = CRackSelector::EKind::everyCic;
        if (words.size() != 4) {
            return Fail(error, "dam-result: takes three hexadecimal path masks, DAM 1 to 3");
        }
        // Each mask adds exactly three bytes, so DAM n starts at byte 3 * (n - 1) of the nine.
        for (size_t dam = 0; dam < 3; ++dam) {
            const auto mask = ParseNumber(words[dam + 1], 16);
            if (!mask || *mask > 0xFFFFFF) {
                return Fail(error, "dam-result: \"" + words[dam + 1] + "\" is no 24-bit hexadecimal mask");
            }
            // Mask 123456 is stored as 56, 34, 12.
            for (int shift = 0; shift < 24; shift += 8) {
                command->m_bytes.push_back(static_cast<uint8_t>(*mask >> shift));
            }
        }
        return true;
    }
    if (verb == "inject") {
        command->m_eKind = EKind::inject;
        return ParseInject(words, command, error);
    }
    if (verb == "wait") {
        command->m_eKind = EKind::wait;
        const auto ms = words.size() == 2 ? ParseNumber(words[1], 10) : std::nullopt;
        if (!ms) {
            return Fail(error, "wait: takes a number of milliseconds");
        }
        command->m_nValue = *ms;
        return true;
    }
    if (verb == "on" || verb == "every") {
        // The kind must be set before ParseTrigger runs, which reads it to tell whether a count
        // may follow.
        command->m_eKind = verb == "on" ? EKind::on : EKind::every;
        return ParseTrigger(words, command, error);
    }
    return Fail(error, "unknown command \"" + verb + "\"");
}

}  // namespace

// Walks the line once with two flags: quoted is true between quotes, and inWord is true once a
// word has begun, even an empty one. On an unended quote the words finished before it stay in the
// list.
bool SplitRackWords(std::string_view line, std::vector<std::string>* words) {
    words->clear();
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        // Inside quotes each character up to the closing quote is kept as it is, '#' included;
        // there is no escape for a quote itself.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            // Starting the word at the quote makes "" an empty word instead of nothing. Quotes may
            // also open in mid-word: FIRE" "DISPATCH is one word.
            inWord = true;
        } else if (c == '#') {
            // A '#' needs no blank before it: "silent 0:5#note" gives two words, the second added
            // after the loop.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) {
                words->push_back(std::move(word));
                // A moved-from string has no promised content, so it is emptied before the next
                // word.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        return false;
    }
    if (inWord) {
        words->push_back(std::move(word));
    }
    return true;
}

// Words can't be trusted after an unended quote, so the command is reset to the kind none before
// the failure is returned.
bool ParseRackCommand(std::string_view line, CRackCommand* command, std::string* error) {
    std::vector<std::string> words;
    if (!SplitRackWords(line, &words)) {
        *command = CRackCommand();
        return Fail(error, "a quote is not ended");
    }
    return ParseWords(words, command, error);
}

// Both numbers are decimal. Only the first colon splits, so "0:5:1" fails on its slot part "5:1".
std::optional<uint16_t> ParseCageSlot(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto cage = ParseNumber(text.substr(0, colon), 10);
    const auto slot = ParseNumber(text.substr(colon + 1), 10);
    if (!cage || !slot || *cage > 15 || *slot > 15) {
        return std::nullopt;
    }
    // Gives 18 for "1:2"; the largest index, from "15:15", is 255.
    return static_cast<uint16_t>(*cage * 16 + *slot);
}

// Undoes ParseCageSlot for indexes up to 255: 18 gives "1:2". A higher index prints a cage that
// ParseCageSlot refuses.
std::string CageSlotText(uint16_t index) {
    return std::to_string(index / 16) + ":" + std::to_string(index % 16);
}
