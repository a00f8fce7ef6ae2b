/*
 * Tests ParseRackCommand, which turns one script line into a CRackCommand or gives a reason for
 * refusing it. The first test goes through a table of kinds, targets and plain values. The second
 * looks at fields that only some commands fill, and the third at lines that must fail. No rack or
 * card map is involved, so a card name is only stored and not looked up.
 */
#include "tests/rack/sim/CRackScript.h"

#include <gtest/gtest.h>

namespace {

using EKind = CRackCommand::EKind;

TEST(RackScript, ParsesEachCommand) {
    // One line and what it must parse to. In rows without a card, target and index are mere
    // fillers.
    struct Case {
        const char* line;
        EKind kind;
        CRackSelector::EKind target;
        uint16_t index;
        uint32_t value;
    };
    // An index is 16 times the cage plus the slot, so 1:15 is 31. Times are decimal, but a
    // reply-to address is hexadecimal with or without 0x: 8000 means 0x8000. For a name the index
    // stays 0, and for fault-bits the value does, as its two bytes are not kept there.
    const Case cases[] = {
        {"silent 0:5", EKind::silent, CRackSelector::EKind::slot, 5, 0},
        {"answer 1:15", EKind::answer, CRackSelector::EKind::slot, 31, 0},
        {"delay 0:5 250", EKind::delay, CRackSelector::EKind::slot, 5, 250},
        {"reply-to 0:2 0x0002", EKind::replyTo, CRackSelector::EKind::slot, 2, 2},
        {"reply-to 0:2 8000", EKind::replyTo, CRackSelector::EKind::slot, 2, 0x8000},
        {"fault cic", EKind::fault, CRackSelector::EKind::everyCic, 0, 0},
        {"bad-eeprom cic@0:2", EKind::badEeprom, CRackSelector::EKind::positionCic, 2, 0},
        {"config-fail 0:5  # refused", EKind::configFail, CRackSelector::EKind::slot, 5, 0},
        {"config-ok 0:5", EKind::configOk, CRackSelector::EKind::slot, 5, 0},
        {"hwid 0:5 2", EKind::hardwareId, CRackSelector::EKind::slot, 5, 2},
        {"bus-fail 0:5 8", EKind::busFail, CRackSelector::EKind::slot, 5, 8},
        {"bus-fail 0:5 0", EKind::busFail, CRackSelector::EKind::slot, 5, 0},
        {"printer 0:3 off", EKind::printer, CRackSelector::EKind::slot, 3, 0},
        {"reset cic@0:2", EKind::reset, CRackSelector::EKind::positionCic, 2, 0},
        {"fault-bits 0:5 80 01", EKind::faultBits, CRackSelector::EKind::slot, 5, 0},
        {"silent \"FIRE DISPATCH\"", EKind::silent, CRackSelector::EKind::name, 0, 0},
        {"wait 1500", EKind::wait, CRackSelector::EKind::slot, 0, 1500},
        {"   # only a comment", EKind::none, CRackSelector::EKind::slot, 0, 0},
        {"", EKind::none, CRackSelector::EKind::slot, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new command for each row, so no field can pass on what an earlier line left.
        CRackCommand command;
        std::string error;
        ASSERT_TRUE(ParseRackCommand(c.line, &command, &error)) << error;
        EXPECT_EQ(command.m_eKind, c.kind);
        EXPECT_EQ(command.m_nValue, c.value);
        // Empty lines and waits concern no card, so their target is not checked.
        if (c.kind != EKind::none && c.kind != EKind::wait) {
            EXPECT_EQ(command.m_target.m_eKind, c.target);
            EXPECT_EQ(command.m_target.m_wIndex, c.index);
        }
    }
}

// One command object serves all these lines on purpose or not, so each parse has to replace what
// the one before it set.
TEST(RackScript, ParsesValuesOfCommands) {
    CRackCommand command;
    std::string error;
    ASSERT_TRUE(ParseRackCommand("selftest 0:5 1e ff", &command, &error)) << error;
    EXPECT_EQ(command.m_bySelfTest1, 0x1E);
    EXPECT_EQ(command.m_bySelfTest2, 0xFF);

    ASSERT_TRUE(ParseRackCommand("silent \"FIRE DISPATCH\"", &command, &error)) << error;
    EXPECT_EQ(command.m_target.m_strName, "FIRE DISPATCH");

    ASSERT_TRUE(ParseRackCommand("revision 0:5 2.1", &command, &error)) << error;
    EXPECT_EQ(command.m_strText, "2.1");

    ASSERT_TRUE(ParseRackCommand("loop-test 0:7 fail", &command, &error)) << error;
    EXPECT_FALSE(command.m_bFlag);

    ASSERT_TRUE(ParseRackCommand("inject to 0:3 00 02 00 05 20 00 00", &command, &error)) << error;
    // The position after "to" is kept apart from the packet, whose bytes begin with the next word.
    EXPECT_EQ(command.m_injectTo, uint16_t{3});
    EXPECT_EQ(command.m_bytes, (std::vector<uint8_t>{0x00, 0x02, 0x00, 0x05, 0x20, 0x00, 0x00}));

    ASSERT_TRUE(ParseRackCommand("inject FF FE FF FE 20 00 00", &command, &error)) << error;
    // The line before set a position in this same object, so parsing must have cleared it.
    EXPECT_FALSE(command.m_injectTo.has_value());

    // Card, opcode with sub-type, count, and then a whole command of its own, which is parsed into
    // m_then.
    ASSERT_TRUE(ParseRackCommand("on 0:2 8e/0 3 answer 0:2", &command, &error)) << error;
    EXPECT_EQ(command.m_eKind, EKind::on);
    EXPECT_EQ(command.m_byOpcode, 0x8E);
    EXPECT_EQ(command.m_subType, uint8_t{0});
    EXPECT_EQ(command.m_nValue, 3u);
    // An ASSERT, because the next line follows the pointer.
    ASSERT_TRUE(command.m_then);
    EXPECT_EQ(command.m_then->m_eKind, EKind::answer);

    ASSERT_TRUE(ParseRackCommand("every cic 8e inject FF FE 00 05 20 00 00", &command, &error)) << error;
    EXPECT_EQ(command.m_eKind, EKind::every);
    // Without a slash there is no sub-type, which is not the same as the sub-type 0 of the line
    // before.
    EXPECT_FALSE(command.m_subType.has_value());
    // With the count left out, the word after the opcode already starts the inner command and the
    // count is 1, not the 3 parsed before.
    EXPECT_EQ(command.m_nValue, 1u);
    ASSERT_TRUE(command.m_then);
    EXPECT_EQ(command.m_then->m_eKind, EKind::inject);
}

// Each line breaks the rule noted beside it and must be refused with a reason. Several sit just
// past a limit: 0:16 would otherwise get the same index as 1:0, and 10000 is too large only
// because it is read as hexadecimal, 0x10000. The short inject has six bytes where a header has
// seven.
TEST(RackScript, RejectsMalformedLines) {
    const char* lines[] = {
        "shout 0:5",                         // unknown command
        "silent",                            // no card
        "silent 0:5 0:6",                    // too many words
        "silent 16:0",                       // cage out of range
        "silent 0:16",                       // slot out of range
        "delay 0:5 soon",                    // not a number
        "reply-to 0:2 10000",                // above 16 bits
        "selftest 0:5 1ff 00",               // not a byte
        "hwid 0:5 16",                       // above 4 bits
        "revision 0:5 1.10",                 // not three characters
        "loop-test 0:7 maybe",               // neither pass nor fail
        "bus-fail 0:5 9",                    // buses 1 to 8
        "t1 10 10",                          // three counts or "down"
        "t1 10 10 256",                      // counts are bytes
        "t1 up",                             // only "down"
        "printer 0:3 jammed",                // on, off or silent
        "reset 0:5 now",                     // too many words
        "fault-bits 0:5 80",                 // two bytes
        "inject 00 02 00 05 20 00",          // shorter than a header
        "inject 00 02 00 05 20 00 0g",       // not hexadecimal
        "inject to 3 00 02 00 05 20 00 00",  // no cage and slot
        "wait",                              // no time
        "on 0:2 8e/0",                       // no command
        "on 0:2 8e/32 silent 0:2",           // sub-type above 31
        "on 0:2 8e/0 0 silent 0:2",          // count from 1
        "on 0:2 8e/0 wait 10",               // waits are for scripts only
        "silent \"FIRE",                     // unended quote
        "silent cic@2",                      // no position
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        CRackCommand command;
        std::string error;
        EXPECT_FALSE(ParseRackCommand(line, &command, &error));
        // The reason is what a script's writer gets to see, so a refusal without text counts as a
        // failure too.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
