/*
 * Pins down the archive bytes, load rules and copy behaviour of the channel macro function
 * classes. Tables pair a class name and type id with hand-built bytes; the tests create the object
 * through the runtime class registry, pass the bytes through LoadBlock and StoreBlock, and compare
 * the result byte for byte. A block is the object's content alone, while the record test also
 * covers the class tag in front of it. Later tests cover the owned lists, voter entries and macro
 * steps, for replacement on load, deep copies, and an unchanged object after a failed load. The
 * last test fixes the choice texts that stored indexes refer to.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/FunctionTypes.h"
#include "model/functions/CAllMute.h"
#include "model/functions/CAniVotedDisplay.h"
#include "model/functions/CChannelCell.h"
#include "model/functions/CMacroDesignMode.h"
#include "model/functions/CMacroTimeDelay.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/functions/COpfnMacroArray.h"
#include "model/functions/ChannelChoices.h"
#include "model/functions/PlainMacroSelectFunctions.h"
#include "model/functions/SpeakerChoices.h"
#include "platform/Exceptions.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The lookup result is dereferenced unchecked, so the id must be one that FindFunctionType knows.
// Taking the mask from the table means the expected base blocks follow a change to the table by
// themselves.
uint16_t MaskOf(uint16_t id) {
    return FindFunctionType(id)->bindingMask;
}

// The base block of a new object of type `id`.
Bytes DefaultData(uint16_t id) {
    // The default and the bound block start with the same mask and carry the same id; the other
    // values differ, so a loader that skipped the base block would show up in the round trip
    // tests.
    return CByteBuilder().DataBlock(MaskOf(id), 0, 0x4000, 0, id).Get();
}

// A base block with values other than the defaults, bound to TRC 2/3.
Bytes BoundData(uint16_t id) {
    return CByteBuilder().DataBlock(MaskOf(id), 1, 0x0002, 0, id, 1, 2, 3).Get();
}

// The nested card part of the cell and takeover layouts: a DWORD 1, then three WORDs. Card(1, 0,
// 4) is therefore 10 bytes long.
Bytes Card(uint16_t type, uint16_t cage, uint16_t slot) {
    return CByteBuilder().DWord(1).Word(type).Word(cage).Word(slot).Get();
}

// Goes through the registry by class name, as reading an archive does, so a class that was never
// registered is caught here. An unknown name records a failure without stopping the test and
// returns null, so callers must check the pointer before using it.
std::unique_ptr<CData> Create(const std::string& className) {
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    if (cls == nullptr) {
        ADD_FAILURE() << className << " is not registered";
        return nullptr;
    }
    return DowncastOwned<CData>(cls->CreateObject());
}

// The bytes are the complete block, own fields and base block together. The name is a plain
// pointer and must refer to a string that outlives the case, as the literals used here do.
struct LayoutCase {
    const char* className;
    uint16_t typeId;
    Bytes bytes;
};

// The block of a new object of every class: its defaults in archive order.
std::vector<LayoutCase> DefaultLayouts() {
    std::vector<LayoutCase> cases;
    // Own fields come first and the base block last, so a block opens with the class's own version
    // DWORD. The builder arrives as a const reference and is copied before the base block is
    // appended.
    auto add = [&cases](const char* name, uint16_t id, const CByteBuilder& own) {
        cases.push_back({name, id, CByteBuilder(own).Bytes(DefaultData(id)).Get()});
    };
    // These classes store nothing of their own except the version. The expected block for CSelect,
    // for instance, is the DWORD 1 followed directly by DefaultData(47).
    for (auto [name, id] : std::vector<std::pair<const char*, uint16_t>>{{"CAniEmergencyMessageClear", 83},
                                                                         {"CAniEIndicator", 84},
                                                                         {"CAniVotedSelect", 102},
                                                                         {"CAssignableChannel", 4},
                                                                         {"CAssignablePosition", 5},
                                                                         {"CAssignmentStatusDisplay", 6},
                                                                         {"CAudioDistDisp", 118},
                                                                         {"CMacroRunMode", 34},
                                                                         {"CR2Mute", 44},
                                                                         {"CSpeakerOverride", 54},
                                                                         {"CPosVolMacro", 115},
                                                                         {"CPosAllMute", 116},
                                                                         {"CSelect", 47},
                                                                         {"CSelectGroup", 48},
                                                                         {"CSimulSelect", 53},
                                                                         {"CUnselect", 60},
                                                                         {"CVolumeMacro", 61}}) {
        add(name, id, CByteBuilder().DWord(1));
    }
    // Version 2 with no fields after it. Version 1 of the mute and volume classes did carry WORDs,
    // which the older-version test shows being read and dropped.
    add("CChannelMute", 17, CByteBuilder().DWord(2));
    add("CChannelVolume", 21, CByteBuilder().DWord(2));
    add("CAniMessageDisplay", 82, CByteBuilder().DWord(1).Word(0).Word(0).Word(0).Word(0).Word(0));
    // The last WORD is the number of voter entries, so a new object has an empty list and no class
    // tag follows.
    add("CAniVotedDisplay", 101, CByteBuilder().DWord(1).Word(0).Word(0).Word(0).Word(0).Word(0).Word(0));
    add("CAssignmentPlaceHolder", 3, CByteBuilder().DWord(1).Word(0));
    add("CAudioDistribution", 68, CByteBuilder().DWord(1).Word(0));
    // A new cell is not all zeros: the WORD before the last one starts as 0x0001. The card comes
    // after the cell's own WORDs and right before the base block.
    add("CChannelCell", 14,
        CByteBuilder().DWord(3).Word(0).Word(0).Float(0.0F).String("").Word(0).Word(0x0001).Word(0).Bytes(
            Card(0, 0, 0)));
    add("CChannelFrequency", 16, CByteBuilder().DWord(2).Word(0).DWord(0));
    add("CChannelPatch", 18, CByteBuilder().DWord(1).Word(1));
    add("CChannelPatchClear", 19, CByteBuilder().DWord(1).Word(1));
    // The card precedes the WORD here, and that WORD defaults to 0x4000 rather than zero.
    add("CChannelPositionTakeover", 20, CByteBuilder().DWord(2).Bytes(Card(0, 0, 0)).Word(0x4000));
    add("CMessageBoxReceive", 71, CByteBuilder().DWord(1).Word(1));
    add("CMessageBoxSend", 72, CByteBuilder().DWord(3).Word(1).Word(0).String(""));
    add("CMacroTimeDelay", 36, CByteBuilder().DWord(1).Float(1.0F));
    add("CAllMute", 2, CByteBuilder().DWord(1).Float(0.0F).Word(0).Word(0));
    add("CSpeakerVolume", 55, CByteBuilder().DWord(1).Word(0));
    add("CPosLastCall", 112, CByteBuilder().DWord(1).DWord(0));
    add("CPosIcSelect", 113, CByteBuilder().DWord(1).DWord(400).DWord(500));
    add("CPosVolControl", 114,
        CByteBuilder().DWord(1).String("").DWord(0).Double(40.0).Double(0.0).Double(100.0));
    // The macro follows the base block.
    cases.push_back(
        {"CMacroDesignMode", 33, CByteBuilder().DWord(1).Bytes(DefaultData(33)).DWord(1).Word(0).Get()});
    return cases;
}

// A block of every class with fields of its own, in the layout written now
// and with values other than the defaults.
std::vector<LayoutCase> CurrentLayouts() {
    std::vector<LayoutCase> cases;
    // Same order as for the defaults, but with BoundData at the end, so base fields that are lost
    // on load or clone change the bytes too.
    auto add = [&cases](const char* name, uint16_t id, const CByteBuilder& own) {
        cases.push_back({name, id, CByteBuilder(own).Bytes(BoundData(id)).Get()});
    };
    add("CAniMessageDisplay", 82, CByteBuilder().DWord(1).Word(1).Word(0).Word(1).Word(1).Word(0));
    // Two voter entries follow the count. The first one introduces its class by name; the second
    // refers back with 0x8001, which is the class bit 0x8000 plus index 1. The index is 1 because
    // a block has no tag for the display itself, so the entry class is the first thing the archive
    // numbers.
    add("CAniVotedDisplay", 101,
        CByteBuilder()
            .DWord(1)
            .Word(1)
            .Word(1)
            .Word(0)
            .Word(1)
            .Word(1)
            .Word(2)
            .NewClass("CAniVotedListEntry")
            .DWord(1)
            .String("NORTH VOTER")
            .DWord(3)
            .String("NORTH TX")
            .Word(0x8001)
            .DWord(1)
            .String("NORTH VOTER")
            .DWord(8)
            .String("SOUTH TX"));
    add("CAssignmentPlaceHolder", 3, CByteBuilder().DWord(1).Word(1));
    add("CAudioDistribution", 68, CByteBuilder().DWord(1).Word(1));
    // Besides differing from the defaults, neighbouring WORDs hold different values here (16 and
    // 2, then 3, 0x1000 and 7), so two fields swapped on both load and store would still be the
    // only kind of mix-up this table cannot see.
    add("CChannelCell", 14,
        CByteBuilder()
            .DWord(3)
            .Word(16)
            .Word(2)
            .Float(0.0F)
            .String("123456")
            .Word(3)
            .Word(0x1000)
            .Word(7)
            .Bytes(Card(1, 0, 4)));
    add("CChannelFrequency", 16, CByteBuilder().DWord(2).Word(16).DWord(1));
    add("CChannelPatch", 18, CByteBuilder().DWord(1).Word(64));
    add("CChannelPatchClear", 19, CByteBuilder().DWord(1).Word(3));
    add("CChannelPositionTakeover", 20, CByteBuilder().DWord(2).Bytes(Card(2, 0, 5)).Word(0x0004));
    add("CMessageBoxReceive", 71, CByteBuilder().DWord(1).Word(65000));
    add("CMessageBoxSend", 72, CByteBuilder().DWord(3).Word(12).Word(1).String("Unit 5 en route"));
    add("CMacroTimeDelay", 36, CByteBuilder().DWord(1).Float(2.5F));
    add("CAllMute", 2, CByteBuilder().DWord(1).Float(-20.0F).Word(300).Word(1));
    add("CSpeakerVolume", 55, CByteBuilder().DWord(1).Word(14));
    add("CPosLastCall", 112, CByteBuilder().DWord(1).DWord(1));
    add("CPosIcSelect", 113, CByteBuilder().DWord(1).DWord(10).DWord(20));
    add("CPosVolControl", 114,
        CByteBuilder().DWord(1).String("POS 1").DWord(10).Double(50.0).Double(10.0).Double(90.0));
    // Built without the add helper because the base block stands between the version and the
    // macro. The macro is a DWORD 1, a step count and the steps; the step holds five strings and
    // then its function object as a nested record, with that function's own base block inside it.
    cases.push_back({"CMacroDesignMode", 33,
                     CByteBuilder()
                         .DWord(1)
                         .Bytes(BoundData(33))
                         .DWord(1)
                         .Word(1)
                         .NewClass("COpfnMacro")
                         .DWord(1)
                         .String("Select")
                         .String("FIRE 1")
                         .String("FIRE1SEL")
                         .String("MAIN")
                         .String("F1")
                         .NewClass("CSelect")
                         .DWord(1)
                         .Bytes(BoundData(47))
                         .Get()});
    return cases;
}

}  // namespace

// Every class is created by its name, with its type id and mask, and a new
// object writes its defaults in the layout of its current version.
TEST(ChannelMacroFunctionsTest, NewObjectsWriteTheirDefaults) {
    for (const auto& c : DefaultLayouts()) {
        SCOPED_TRACE(c.className);
        auto obj = Create(c.className);
        ASSERT_NE(obj, nullptr);
        EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, c.className);
        // The function type table and the runtime class must agree on the name, since one is
        // searched by id and the other by name.
        EXPECT_STREQ(FindFunctionType(c.typeId)->className, c.className);
        EXPECT_EQ(obj->GetRuntimeClass()->m_wSchema, 0);
        EXPECT_EQ(obj->FunctionTypeId(), c.typeId);
        EXPECT_EQ(obj->m_wBindingMask, MaskOf(c.typeId));
        // Compares the complete block, so a wrong default, a missing field or a changed order in
        // either the own fields or the base block fails here.
        EXPECT_EQ(StoreBlock(*obj), c.bytes);
    }
}

// A block in the current layout loads completely, writes back the same
// bytes, and survives into a clone that outlives its original.
TEST(ChannelMacroFunctionsTest, CurrentLayoutsRoundTripAndClone) {
    for (const auto& c : CurrentLayouts()) {
        SCOPED_TRACE(c.className);
        auto obj = Create(c.className);
        ASSERT_NE(obj, nullptr);
        // A zero result means that no bytes of the block were left unread. Without this check a
        // loader that stopped early could go unnoticed until the next object in an archive was
        // misread.
        EXPECT_EQ(LoadBlock(*obj, c.bytes), 0u);
        EXPECT_EQ(StoreBlock(*obj), c.bytes);
        std::unique_ptr<CData> clone = obj->Clone();
        // The original is destroyed before the clone is examined. A clone that merely shared voter
        // entries or macro steps with it would now point at freed objects.
        obj.reset();
        EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, c.className);
        EXPECT_EQ(StoreBlock(*clone), c.bytes);
    }
}

// Older and unknown versions consume exactly their own bytes; the fields a
// layout lacks take their defaults, shown by the block the object writes.
TEST(ChannelMacroFunctionsTest, OlderAndUnknownVersions) {
    // The stored bytes hold only the own fields in the old layout; the loop adds the same base
    // block to both the input and the expected output.
    struct OldCase {
        const char* name;
        const char* className;
        uint16_t typeId;
        Bytes stored;
        Bytes written;  // own fields as the loaded object writes them
    };
    // What a cell writes when its version is not one of 1 to 3. For versions 0 and 4 no own fields
    // are read at all, and the base block follows the version directly.
    const Bytes cellDefaults = CByteBuilder()
                                   .DWord(3)
                                   .Word(0)
                                   .Word(0)
                                   .Float(0.0F)
                                   .String("")
                                   .Word(0)
                                   .Word(0x0001)
                                   .Word(0)
                                   .Bytes(Card(0, 0, 0))
                                   .Get();
    // The classes treat unknown versions differently. The cell reads nothing for version 4, while
    // the frequency class reads its full layout for version 5. The frequency version is compared
    // as a signed number: 0xFFFFFFFF counts as -1, so only the WORD is read, as for versions 0 and
    // 1. An unsigned comparison would take the DWORD as well and eat four bytes of the base block.
    // Whatever was loaded, the object writes its current version number.
    const std::vector<OldCase> cases = {
        // Two retired WORDs 7 and 8 are dropped.
        {"cell v1", "CChannelCell", 14,
         CByteBuilder()
             .DWord(1)
             .Word(7)
             .Word(8)
             .Word(3)
             .Word(1)
             .Float(1200.0F)
             .Word(0x0002)
             .Bytes(Card(1, 2, 6))
             .Get(),
         CByteBuilder()
             .DWord(3)
             .Word(3)
             .Word(1)
             .Float(1200.0F)
             .String("")
             .Word(0)
             .Word(0x0002)
             .Word(0)
             .Bytes(Card(1, 2, 6))
             .Get()},
        {"cell v2", "CChannelCell", 14,
         CByteBuilder()
             .DWord(2)
             .Word(4)
             .Word(2)
             .Float(0.0F)
             .String("911")
             .Word(2)
             .Word(0x0800)
             .Bytes(Card(0, 0, 0))
             .Get(),
         CByteBuilder()
             .DWord(3)
             .Word(4)
             .Word(2)
             .Float(0.0F)
             .String("911")
             .Word(2)
             .Word(0x0800)
             .Word(0)
             .Bytes(Card(0, 0, 0))
             .Get()},
        {"cell v4", "CChannelCell", 14, CByteBuilder().DWord(4).Get(), cellDefaults},
        {"cell v0", "CChannelCell", 14, CByteBuilder().DWord(0).Get(), cellDefaults},
        {"frequency v1", "CChannelFrequency", 16, CByteBuilder().DWord(1).Word(5).Get(),
         CByteBuilder().DWord(2).Word(5).DWord(0).Get()},
        {"frequency v0", "CChannelFrequency", 16, CByteBuilder().DWord(0).Word(5).Get(),
         CByteBuilder().DWord(2).Word(5).DWord(0).Get()},
        {"frequency negative", "CChannelFrequency", 16, CByteBuilder().DWord(0xFFFFFFFF).Word(5).Get(),
         CByteBuilder().DWord(2).Word(5).DWord(0).Get()},
        {"frequency v5", "CChannelFrequency", 16, CByteBuilder().DWord(5).Word(5).DWord(1).Get(),
         CByteBuilder().DWord(2).Word(5).DWord(1).Get()},
        {"mute v1", "CChannelMute", 17, CByteBuilder().DWord(1).Word(9).Get(), CByteBuilder().DWord(2).Get()},
        {"mute v3", "CChannelMute", 17, CByteBuilder().DWord(3).Get(), CByteBuilder().DWord(2).Get()},
        {"volume v1", "CChannelVolume", 21, CByteBuilder().DWord(1).Word(1).Word(2).Word(3).Word(4).Get(),
         CByteBuilder().DWord(2).Get()},
        {"volume v0", "CChannelVolume", 21, CByteBuilder().DWord(0).Get(), CByteBuilder().DWord(2).Get()},
        {"takeover v1", "CChannelPositionTakeover", 20, CByteBuilder().DWord(1).Get(),
         CByteBuilder().DWord(2).Bytes(Card(0, 0, 0)).Word(0x4000).Get()},
        {"takeover v3", "CChannelPositionTakeover", 20, CByteBuilder().DWord(3).Get(),
         CByteBuilder().DWord(2).Bytes(Card(0, 0, 0)).Word(0x4000).Get()},
        {"message v1", "CMessageBoxSend", 72, CByteBuilder().DWord(1).Word(12).Get(),
         CByteBuilder().DWord(3).Word(12).Word(0).String("").Get()},
        {"message v2", "CMessageBoxSend", 72, CByteBuilder().DWord(2).Word(12).Word(1).Get(),
         CByteBuilder().DWord(3).Word(12).Word(1).String("").Get()},
        {"message v4", "CMessageBoxSend", 72, CByteBuilder().DWord(4).Get(),
         CByteBuilder().DWord(3).Word(1).Word(0).String("").Get()},
        // Unchecked versions read the current fields whatever the number.
        {"all mute v7", "CAllMute", 2, CByteBuilder().DWord(7).Float(-6.0F).Word(30).Word(1).Get(),
         CByteBuilder().DWord(1).Float(-6.0F).Word(30).Word(1).Get()},
        {"patch v0", "CChannelPatch", 18, CByteBuilder().DWord(0).Word(9).Get(),
         CByteBuilder().DWord(1).Word(9).Get()},
        {"plain v9", "CSelect", 47, CByteBuilder().DWord(9).Get(), CByteBuilder().DWord(1).Get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto obj = Create(c.className);
        ASSERT_NE(obj, nullptr);
        const Bytes data = BoundData(c.typeId);
        // The base block after the old fields acts as a marker. Reading one WORD too many or too
        // few shifts it, which shows either in the leftover count or in the base values written
        // back.
        EXPECT_EQ(LoadBlock(*obj, CByteBuilder().Bytes(c.stored).Bytes(data).Get()), 0u);
        EXPECT_EQ(StoreBlock(*obj), CByteBuilder().Bytes(c.written).Bytes(data).Get());
    }
}

// A macro time delay read from a file is brought within the editor's 1 to
// 60 seconds, so the wait taken in whole milliseconds is always defined.
TEST(ChannelMacroFunctionsTest, LoadedTimeDelaysStayWithinTheEditorsRange) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Values inside the range pass unchanged and both limits are included. The value 5.0e9 would
    // be 5.0e12 milliseconds, far beyond 32 bits. NaN needs a rule of its own because comparisons
    // with it are false; it must end up as 1, not slip through both limit checks.
    const struct {
        float stored;
        float loaded;
    } cases[] = {{-1.0F, 1.0F},
                 {0.0F, 1.0F},
                 {0.5F, 1.0F},
                 {1.0F, 1.0F},
                 {2.5F, 2.5F},
                 {60.0F, 60.0F},
                 {60.5F, 60.0F},
                 {5.0e9F, 60.0F},
                 {kInfinity, 60.0F},
                 {-kInfinity, 1.0F},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0F}};
    for (const auto& c : cases) {
        CMacroTimeDelay stored;
        stored.m_fDelay = c.stored;
        CMacroTimeDelay loaded;
        EXPECT_EQ(LoadBlock(loaded, StoreBlock(stored)), 0u) << c.stored;
        // Exact comparison is fine because 1, 2.5 and 60 have exact float representations, and the
        // NaN case expects 1 rather than NaN.
        EXPECT_EQ(loaded.m_fDelay, c.loaded) << c.stored;
    }
}

// A flag held as 32 bits keeps only its low 16 bits in the archive and
// comes back zero-extended.
TEST(ChannelMacroFunctionsTest, WordArchivedFlagsZeroExtend) {
    CAllMute mute;
    // As 32 bits, -1 is 0xFFFFFFFF. The archive keeps 0xFFFF, and widening without the sign gives
    // 65535, so the flag is still nonzero but no longer equal to -1.
    mute.m_nMuteAuxSpeakers = -1;
    CAllMute loaded;
    LoadBlock(loaded, StoreBlock(mute));
    EXPECT_EQ(loaded.m_nMuteAuxSpeakers, 0xFFFF);

    CMessageBoxSend send;
    // Bit 16 is lost and bit 0 survives, leaving 1. A flag whose set bits all lay above bit 15
    // would come back as zero, so such flags should be kept within 16 bits.
    send.m_nCrossIndicate = 0x10001;
    CMessageBoxSend sendLoaded;
    LoadBlock(sendLoaded, StoreBlock(send));
    EXPECT_EQ(sendLoaded.m_nCrossIndicate, 1);
}

// The display owns its entries, so a clone needs entries of its own. The test compares addresses
// as well as values, then destroys the clone and reads the source again to show that neither
// depends on the other.
TEST(ChannelMacroFunctionsTest, VoterListCopiesAreDeep) {
    auto source = std::make_unique<CAniVotedDisplay>();
    for (int32_t port : {2, 5}) {
        auto entry = std::make_unique<CAniVotedListEntry>();
        entry->m_strVoterChannel = "VOTED";
        entry->m_nVoterPort = port;
        entry->m_strSelectChannel = "TX " + std::to_string(port);
        source->m_voterList.push_back(std::move(entry));
    }
    std::unique_ptr<CData> clone = source->Clone();
    auto* copy = DynamicDowncast<CAniVotedDisplay>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_voterList.size(), 2u);
    EXPECT_NE(copy->m_voterList[0].get(), source->m_voterList[0].get());
    EXPECT_EQ(copy->m_voterList[1]->m_nVoterPort, 5);
    EXPECT_EQ(copy->m_voterList[1]->m_strSelectChannel, "TX 5");
    // This also frees the object that copy points to, so copy must not be used from here on.
    clone.reset();
    ASSERT_EQ(source->m_voterList.size(), 2u);
    EXPECT_EQ(source->m_voterList[0]->m_strSelectChannel, "TX 2");

    // Copying over an object that holds entries replaces them.
    CAniVotedDisplay other;
    // One entry is already held, so a copy that appended instead of replacing would give three
    // entries, not two.
    other.m_voterList.push_back(std::make_unique<CAniVotedListEntry>());
    other.CopyFrom(*source);
    EXPECT_EQ(other.m_voterList.size(), 2u);
    // Copying an object onto itself must keep the entries. An implementation that cleared its own
    // list before reading the source would end with none.
    other.CopyFrom(other);
    EXPECT_EQ(other.m_voterList.size(), 2u);
}

// A loaded voter list replaces the list held; a damaged one fails and
// leaves it as it was.
TEST(ChannelMacroFunctionsTest, VoterListLoadChecksEntries) {
    // Builds everything up to the entry count: the version and five WORDs. Callers append the
    // count and the entries themselves.
    auto flags = [] { return CByteBuilder().DWord(1).Word(0).Word(0).Word(0).Word(0).Word(1); };
    // The content of one entry without its class tag: version, voter channel, port and select
    // channel.
    const Bytes entry = CByteBuilder().DWord(1).String("A").DWord(4).String("B").Get();

    CAniVotedDisplay display;
    display.m_voterList.push_back(std::make_unique<CAniVotedListEntry>());
    display.m_voterList.push_back(std::make_unique<CAniVotedListEntry>());
    // Two entries are held before the load and one is stored. A size of 1 afterwards shows that
    // the old entries were dropped and not added to.
    EXPECT_EQ(
        LoadBlock(display,
                  flags().Word(1).NewClass("CAniVotedListEntry").Bytes(entry).Bytes(BoundData(101)).Get()),
        0u);
    ASSERT_EQ(display.m_voterList.size(), 1u);
    EXPECT_EQ(display.m_voterList[0]->m_nVoterPort, 4);

    // A null entry is an error in this list, whereas a macro accepts one. In the null, count and
    // similar cases a valid first entry is read before the failure, so a loader has to gather the
    // new entries apart from the held list and exchange them only once all are read. The count of
    // 40 is backed by a single entry and must end in an exception when the data runs out.
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"wrong class", flags().Word(1).NewClass("CSelect").DWord(1).Bytes(BoundData(47)).Get()},
        {"null entry", flags().Word(2).NewClass("CAniVotedListEntry").Bytes(entry).Word(0).Get()},
        {"count beyond data", flags().Word(40).NewClass("CAniVotedListEntry").Bytes(entry).Get()},
        {"truncated entry", flags().Word(1).NewClass("CAniVotedListEntry").DWord(1).String("A").Get()},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // The same display serves all the cases, so each one also relies on the failed load before
        // it having left the entry from the good load in place.
        EXPECT_THROW(LoadBlock(display, bytes), CArchiveException);
        ASSERT_EQ(display.m_voterList.size(), 1u);
        EXPECT_EQ(display.m_voterList[0]->m_strSelectChannel, "B");
    }
}

namespace {

// Takes ownership of the function, which may be null for a step that does nothing. The key name is
// derived from the caption, so "SEL" gives "SEL KEY" in the expected records.
std::unique_ptr<COpfnMacro> MakeStep(const std::string& caption, std::unique_ptr<CData> function) {
    auto step = std::make_unique<COpfnMacro>();
    // The type id has to be read here, before the function is moved into the step; after the move
    // the parameter is null and the name would come out empty.
    step->m_strFunctionName = function != nullptr ? FunctionDisplayName(function->FunctionTypeId()) : "";
    step->m_strCaption = caption;
    step->m_strKeyName = caption + " KEY";
    step->m_strScreenText = "MAIN";
    step->m_strLabelText = "L";
    step->m_pFunction = std::move(function);
    return step;
}

}  // namespace

// A macro of two steps written as an object record: the classes of the
// steps and of their function objects are named once and referred to by
// index after; reading it back gives new, equal function objects.
TEST(ChannelMacroFunctionsTest, MacroDesignModeRecord) {
    CMacroDesignMode design;
    auto mute = std::make_unique<CAllMute>();
    mute->m_fMuteLevel = -12.0F;
    mute->m_wDuration = 20;
    // The move leaves mute null, so its fields must be set before this line.
    design.m_macro.Add(MakeStep("MUTE", std::move(mute)));
    design.m_macro.Add(MakeStep("SEL", std::make_unique<CSelect>()));

    const Bytes step = CByteBuilder().DWord(1).String("").String("").String("").String("").String("").Get();
    // Classes and objects share one running index, which starts at 1 with the design object's
    // class. The step class gets index 3, so the second step is tagged 0x8000 + 3 = 0x8003. That
    // step is object 7, which makes CSelect class 8 and its object 9. Writing one more object or
    // class earlier in the record would shift the later indexes and change that tag.
    const Bytes expected = CByteBuilder()
                               .NewClass("CMacroDesignMode")  // class 1, object 2
                               .DWord(1)
                               .Bytes(DefaultData(33))
                               .DWord(1)
                               .Word(2)
                               .NewClass("COpfnMacro")  // class 3, object 4
                               .DWord(1)
                               .String("All Mute")
                               .String("MUTE")
                               .String("MUTE KEY")
                               .String("MAIN")
                               .String("L")
                               .NewClass("CAllMute")  // class 5, object 6
                               .DWord(1)
                               .Float(-12.0F)
                               .Word(20)
                               .Word(0)
                               .Bytes(DefaultData(2))
                               .Word(0x8003)  // COpfnMacro again, object 7
                               .DWord(1)
                               .String("Select")
                               .String("SEL")
                               .String("SEL KEY")
                               .String("MAIN")
                               .String("L")
                               .NewClass("CSelect")
                               .DWord(1)
                               .Bytes(DefaultData(47))
                               .Get();
    // Stops the test on a mismatch, since the load below starts from the expected bytes and not
    // from what was written.
    ASSERT_EQ(StoreRecord(&design), expected);

    // The record names its own class, so the object is created by the archive and returned as the
    // base type; the downcast then confirms which class it is.
    auto loaded = DowncastOwned<CMacroDesignMode>(LoadRecord(expected, RUNTIME_CLASS(CData)));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->m_macro.GetSize(), 2u);
    auto* loadedMute = DynamicDowncast<CAllMute>(loaded->m_macro.GetAt(0)->m_pFunction.get());
    ASSERT_NE(loadedMute, nullptr);
    EXPECT_EQ(loadedMute->m_fMuteLevel, -12.0F);
    EXPECT_EQ(loadedMute->m_wDuration, 20);
    EXPECT_EQ(loaded->m_macro.GetAt(1)->m_strCaption, "SEL");
    EXPECT_NE(DynamicDowncast<CSelect>(loaded->m_macro.GetAt(1)->m_pFunction.get()), nullptr);
}

// Loading a macro replaces the steps held; an empty entry stays empty; a
// damaged macro leaves the steps as they were.
TEST(ChannelMacroFunctionsTest, MacroLoadReplacesSteps) {
    CMacroDesignMode design;
    design.m_macro.Add(MakeStep("OLD 1", std::make_unique<CSelect>()));
    design.m_macro.Add(MakeStep("OLD 2", nullptr));
    design.m_macro.Add(MakeStep("OLD 3", std::make_unique<CUnselect>()));

    // Everything in front of the step count: version, base block and the macro's own DWORD 1. Each
    // call gives a fresh builder, so the cases do not add to one another.
    auto head = [] { return CByteBuilder().DWord(1).Bytes(DefaultData(33)).DWord(1); };
    // A version and five strings, in the order function name, caption, key name, screen text and
    // label text. Only the caption is filled, which is enough to recognise the step later.
    const Bytes stepTexts =
        CByteBuilder().DWord(1).String("").String("NEW").String("").String("").String("").Get();
    // The two zero WORDs mean different things. The first ends the step's content and is its null
    // function; the second is a null record in place of the second step. Three steps were held
    // before, so a size of 2 shows replacement.
    EXPECT_EQ(LoadBlock(design, head().Word(2).NewClass("COpfnMacro").Bytes(stepTexts).Word(0).Word(0).Get()),
              0u);
    ASSERT_EQ(design.m_macro.GetSize(), 2u);
    EXPECT_EQ(design.m_macro.GetAt(0)->m_strCaption, "NEW");
    EXPECT_EQ(design.m_macro.GetAt(0)->m_pFunction, nullptr);
    EXPECT_EQ(design.m_macro.GetAt(1), nullptr);
    // Written back, the empty entry is a null record again.
    EXPECT_EQ(StoreBlock(design),
              head().Word(2).NewClass("COpfnMacro").Bytes(stepTexts).Word(0).Word(0).Get());

    // The class is checked at both levels, for the step and for the function inside it. Since null
    // steps are allowed, the count of 500 with one null entry is not wrong in itself; it must fail
    // because the data ends before the second entry.
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"step of another class", head().Word(1).NewClass("CSelect").DWord(1).Bytes(DefaultData(47)).Get()},
        {"function of another class",
         head().Word(1).NewClass("COpfnMacro").Bytes(stepTexts).NewClass("CAniVotedListEntry").Get()},
        {"count beyond data", head().Word(500).Word(0).Get()},
        {"truncated step", head().Word(1).NewClass("COpfnMacro").DWord(1).String("X").Get()},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // The step loaded above has to survive all four failures in turn, so nothing may be
        // removed from the held macro until the new one has been read completely.
        EXPECT_THROW(LoadBlock(design, bytes), CArchiveException);
        ASSERT_EQ(design.m_macro.GetSize(), 2u);
        EXPECT_EQ(design.m_macro.GetAt(0)->m_strCaption, "NEW");
    }
}

// Ownership has two levels here, the macro owning its steps and a step owning its function. A copy
// has to duplicate both and keep empty entries in their positions, because steps are addressed by
// index.
TEST(ChannelMacroFunctionsTest, MacroCopiesAreDeep) {
    auto source = std::make_unique<CMacroDesignMode>();
    auto mute = std::make_unique<CAllMute>();
    mute->m_wDuration = 60;
    source->m_macro.Add(MakeStep("MUTE", std::move(mute)));
    source->m_macro.Add(nullptr);
    source->m_macro.Add(MakeStep("SEL", std::make_unique<CSelect>()));

    std::unique_ptr<CData> clone = source->Clone();
    auto* copy = DynamicDowncast<CMacroDesignMode>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_macro.GetSize(), 3u);
    EXPECT_EQ(copy->m_macro.GetAt(1), nullptr);
    EXPECT_NE(copy->m_macro.GetAt(0), source->m_macro.GetAt(0));
    EXPECT_NE(copy->m_macro.GetAt(0)->m_pFunction.get(), source->m_macro.GetAt(0)->m_pFunction.get());
    // Equal bytes cover the fields not compared one by one, including the base blocks of the
    // nested functions.
    EXPECT_EQ(StoreBlock(*copy), StoreBlock(*source));

    // Deletes the copy's steps together with their functions. Reading the duration through the
    // source afterwards would fail if a function object were shared.
    copy->m_macro.DeleteAll();
    EXPECT_EQ(copy->m_macro.GetSize(), 0u);
    ASSERT_EQ(source->m_macro.GetSize(), 3u);
    EXPECT_EQ(DynamicDowncast<CAllMute>(source->m_macro.GetAt(0)->m_pFunction.get())->m_wDuration, 60);

    // A copy over a macro with steps replaces them; copying onto itself
    // changes nothing.
    copy->m_macro.Add(MakeStep("OTHER", nullptr));
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->m_macro.GetSize(), 3u);
    copy->m_macro.CopyFrom(copy->m_macro);
    EXPECT_EQ(copy->m_macro.GetSize(), 3u);
    EXPECT_EQ(copy->m_macro.GetAt(2)->m_strCaption, "SEL");
}

// The editor finds a stored index by its text: the texts stand byte for
// byte, doubled blanks included.
TEST(ChannelMacroFunctionsTest, ChoiceTexts) {
    struct ChoiceCase {
        std::span<const char* const> list;
        size_t size;
        size_t index;
        const char* text;
    };
    // Numbers below 10 are padded with a second blank, so "Frequency  1" is as long as "Frequency
    // 16". The entry at index 0 moves the numbered ones to their own number: index 9 is "Frequency
    // 9", and 16 of them plus one make 17. For the speakers, "Monitor  1" is at index 4 and
    // "Monitor 10" at 13, so inserting or reordering entries would change the meaning of stored
    // indexes.
    const ChoiceCase cases[] = {
        {AniDisplayTypeChoices(), 2, 1, "Emergency Message"},
        {AudioDistributionTypeChoices(), 2, 1, "UNSELECT DISTRIBUTION"},
        {ChannelCellFrequencyChoices(), 17, 0, "Current Frequency"},
        {ChannelCellFrequencyChoices(), 17, 1, "Frequency  1"},
        {ChannelCellFrequencyChoices(), 17, 16, "Frequency 16"},
        {ChannelCellBurstTypeChoices(), 3, 2, "DTMF"},
        {ChannelCellDisplayFormatChoices(), 4, 0, "THREE LINES   (N-S-C)"},
        {ChannelCellDisplayFormatChoices(), 4, 1, "FOUR LINES A  (N-N-S-C)"},
        {ChannelCellDisplayFormatChoices(), 4, 3, "FIVE LINES       (N-N-S-S-C)"},
        {ChannelFrequencyChoices(), 17, 0, "Rotate"},
        {ChannelFrequencyChoices(), 17, 9, "Frequency  9"},
        {SpeakerVolumeSpeakerChoices(), 15, 4, "Monitor  1"},
        {SpeakerVolumeSpeakerChoices(), 15, 13, "Monitor 10"},
        {SpeakerVolumeSpeakerChoices(), 15, 14, "Ring Sound"},
        {PositionDefaultSpeakerChoices(), 11, 0, "Unsel"},
        {PositionDefaultSpeakerChoices(), 11, 10, "Aux 10"},
    };
    for (const auto& c : cases) {
        // The size is asserted first because indexing a span is not range checked; a list that
        // became too short would otherwise be read past its end.
        ASSERT_EQ(c.list.size(), c.size) << c.text;
        EXPECT_STREQ(c.list[c.index], c.text);
    }
}
