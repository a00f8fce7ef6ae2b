/*
 * Builds a CCardTable from card definitions held in a map, which is often the table itself, and
 * checks what the build leaves behind. A definition goes in under its name with a cage and slot;
 * BuildCardTable then puts a runtime object in its place and makes it reachable by index, by name
 * and, for cards with phone lines, by line name and line key. The index is cage * 16 + slot. Some
 * tests touch state shared by the whole process, such as the log sink, the card type registry, the
 * position state and the program's table, so they put it back before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/cards/CardServices.h"
#include "model/functions/CEncoderSingleButton.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

template <class D>
D* AddFourLineCard(CQelMap& map, const std::string& name, uint16_t cage, uint16_t slot,
                   const std::vector<std::string>& lineNames) {
    D* card = AddCardDefinition<D>(name, cage, slot, map);
    for (int line = 1; line <= D::kLineCount; ++line) {
        card->SetLineName(lineNames[static_cast<size_t>(line) - 1], line);
    }
    return card;
}

// Collects the diagnostic lines written while it lives.
class CLogCapture {
public:
    CLogCapture() {
        // The sink keeps a pointer to this object, which is why copying is deleted. Each text is
        // copied into an owned string, since the view need not outlive the call.
        SetLogSink([this](std::string_view text) { m_lines.emplace_back(text); });
    }
    // Sets no sink at all rather than an earlier one, so a capture nested in another would silence
    // the outer one when it ends.
    ~CLogCapture() { SetLogSink(nullptr); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    bool Contains(std::string_view part) const {
        for (const auto& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> m_lines;
};

// Installs a card type's runtime record for one test and restores the
// previous one afterwards.
class CScopedCardType {
public:
    // Registration returns the record it replaces, so one call both installs the new record and
    // saves the old one for the destructor.
    CScopedCardType(int cardType, CRtCardType type)
        : m_nCardType(cardType), m_previous(RegisterRtCardType(cardType, type)) {}
    ~CScopedCardType() { RegisterRtCardType(m_nCardType, m_previous); }
    CScopedCardType(const CScopedCardType&) = delete;
    CScopedCardType& operator=(const CScopedCardType&) = delete;

private:
    int m_nCardType;
    CRtCardType m_previous;
};

// A runtime TRC class as the card runtimes register theirs.
class CTestRtTrc : public CTrcInfo {
    DECLARE_RUNTIME_CLASS(CTestRtTrc)
public:
    // Runs the base reset first and then counts, so a test can tell how often the build reset the
    // card.
    void ResetStatus() override {
        CTrcInfo::ResetStatus();
        ++m_nResets;
    }
    int m_nResets = 0;
};
IMPLEMENT_RUNTIME_CLASS(CTestRtTrc, CTrcInfo)

// A creator that makes a card of the wrong class.
std::unique_ptr<CCardDef> MakeTrc(const CCardDef&) {
    // The definition passed in is ignored; the result is a TRC whatever type the creator is
    // registered for.
    return std::make_unique<CTrcInfo>();
}

// Global because the standby hook is a plain function that carries no state. The pointers are not
// owned and end with the table, so clear the list before each use.
std::vector<CCardDef*> g_marked;
void RecordStandby(CCardDef& card, const CQelMap&) {
    g_marked.push_back(&card);
}

}  // namespace

TEST(CardTableTest, EmptyMapLeavesEveryIndexEmpty) {
    CCardTable table;
    table.BuildCardTable(&table);
    // A null source map is accepted and gives the same empty result.
    table.BuildCardTable(nullptr);
    // Runs over all 16-bit addresses, far past the 256 card indexes, so addresses with high bits
    // set are covered as well.
    for (int address = 0; address <= 0xFFFF; ++address) {
        ASSERT_EQ(table.GetCard(address), nullptr) << address;
    }
    EXPECT_FALSE(table.HasCardIndex(0));
    EXPECT_TRUE(table.CardsByIndex().empty());
    EXPECT_EQ(table.LineCount(), 0U);
    // Not found is -1 because 0 is a valid index, that of cage 0, slot 0.
    EXPECT_EQ(table.IndexOfName("TRC 1"), -1);
    EXPECT_EQ(table.FindLineByName("TRC 1"), nullptr);
    EXPECT_EQ(table.FindLineByKey(0), nullptr);
}

TEST(CardTableTest, CardsAreFoundByAddressReferenceAndName) {
    CCardTable table;
    // Cage 2, slot 3 gives index 2 * 16 + 3 = 35, or 0x23.
    CTrcInfo* definition = AddCardDefinition<CTrcInfo>("TRC 23", 2, 3, table);
    definition->m_strComment = "north tower";
    definition->m_nInterPageDelay = 1275;
    AddCardDefinition<CPicInfo>("POS 1", 0, 1, table);
    table.BuildCardTable(&table);

    // Only the low byte of an address selects the card: 0x1023, 0x0023 and 35 all lead to index
    // 0x23, while 36 is the empty slot next to it.
    CCardDef* card = table.GetCard(0x1023);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(table.GetCard(35), card);
    EXPECT_EQ(table.GetCard(0x0023), card);
    EXPECT_EQ(table.GetCard(36), nullptr);
    // The runtime object replaced the definition under the card name.
    EXPECT_EQ(table.FindCard("trc 23"), card);
    // Still two entries: the build swaps objects under their names and adds none.
    EXPECT_EQ(table.m_qelInfo.Cards().size(), 2U);
    EXPECT_NE(DynamicDowncast<CTrcInfo>(card), nullptr);
    EXPECT_EQ(card->m_strComment, "north tower");
    EXPECT_EQ(card->GetLastMessage(), 255);  // reset by the build
    // A steering single-button key bound to the card reads the runtime
    // object's inter-page delay.
    CEncoderSingleButton key;
    key.m_wSteeringTypes = CEncoderSingleButton::STEER_TRC;
    key.m_card = CCardData(kCardTypeTrc, 2, 3);
    // The delay was set on the definition before the build, so reading 1275 here shows that the
    // build carried it over to the runtime object.
    EXPECT_EQ(key.GetInterPageDelay(table), 1275);

    const CCardData reference(kCardTypeTrc, 2, 3);
    EXPECT_EQ(table.GetCardOfData(&reference), card);
    EXPECT_EQ(table.FindCardByData(reference), card);
    EXPECT_EQ(table.GetCardOfData(nullptr), nullptr);
    // Cage 16 would need index 256, one past the last that fits in a byte.
    const CCardData beyond(kCardTypeTrc, 16, 0);
    EXPECT_EQ(table.GetCardOfData(&beyond), nullptr);

    EXPECT_EQ(table.IndexOfName("TRC 23"), 0x23);
    EXPECT_EQ(table.CardsByIndex().size(), 2U);
    // The position list holds just the PIC card, at index 0 * 16 + 1 = 1; the TRC card is left
    // out.
    ASSERT_EQ(table.PositionsByIndex().size(), 1U);
    EXPECT_EQ(table.PositionsByIndex().at(1), table.GetCard(1));
}

TEST(CardTableTest, TriReceiverNamesGiveTheCardIndex) {
    CCardTable table;
    CTriInfo* tri = AddCardDefinition<CTriInfo>("TRI A", 1, 4, table);
    tri->GetRcvrData(2)->m_strName = "Fire Rx 2";
    tri->GetRcvrData(3)->m_strName = "Fire Rx 3";
    table.BuildCardTable(&table);

    // A receiver name leads to the card that holds the receiver, in any case of letters: cage 1,
    // slot 4 is 0x14.
    EXPECT_EQ(table.IndexOfName("Fire Rx 2"), 0x14);
    EXPECT_EQ(table.IndexOfName("FIRE RX 3"), 0x14);
    EXPECT_EQ(table.IndexOfName("TRI A"), 0x14);
    EXPECT_EQ(table.IndexOfName("Fire Rx 4"), -1);
    EXPECT_EQ(table.IndexOfName(""), -1);
}

TEST(CardTableTest, QtiLinesAreFoundByNameKeyAndAliPosition) {
    CCardTable table;
    CQtiInfo* qti = AddFourLineCard<CQtiInfo>(table, "QTI 1", 3, 5, {"911-1", "911-2", "911-3", "911-4"});
    qti->GetLineInfo(1)->m_strAliPosId = "31";
    qti->GetLineInfo(3)->m_strAliPosId = "33";
    qti->GetLineInfo(4)->m_strAliPosId = "34";
    table.BuildCardTable(&table);

    CCardDef* card = table.GetCard(0x35);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(table.LineCount(), 4U);
    const char* const names[] = {"911-1", "911-2", "911-3", "911-4"};
    for (int n = 0; n < 4; ++n) {
        CPhoneLine* line = table.FindLineByName(names[n]);
        ASSERT_NE(line, nullptr) << n;
        // A line key has the zero-based line index in the high byte and the card index in the low
        // byte: for n = 2 it is 0x0235, the line "911-3".
        EXPECT_EQ(table.FindLineByKey(static_cast<uint16_t>(n << 8 | 0x35)), line) << n;
        EXPECT_EQ(line->GetLineIndex(), n);
        EXPECT_EQ(line->GetLineType(), kCardTypeQti);
        EXPECT_EQ(line->GetCardIndex(), 0x35);
        EXPECT_EQ(line->GetCard(), card);
        EXPECT_EQ(line->GetLineAddress(), n << 8 | 0x35);
    }
    EXPECT_EQ(table.FindLineByName("911-1 "), nullptr);
    // 0x0435 asks for a fifth line, which a four-line card does not have.
    EXPECT_EQ(table.FindLineByKey(0x0435), nullptr);
    EXPECT_EQ(table.FindLineByAliPosition("31"), table.FindLineByName("911-1"));
    EXPECT_EQ(table.FindLineByAliPosition("33"), table.FindLineByName("911-3"));
    EXPECT_EQ(table.FindLineByAliPosition("34"), table.FindLineByName("911-4"));
    EXPECT_EQ(table.FindLineByAliPosition(""), nullptr);
    // Line names are exact: the name search of the map and of the lines agree.
    EXPECT_EQ(table.IndexOfName("911-2"), 0x35);
    EXPECT_EQ(table.FindLineByName("911-2"), table.FindLineByKey(0x0135));
}

TEST(CardTableTest, TrTelAndQplLines) {
    CCardTable table;
    // This card type has a single line that takes the card's own name. With line index 0 its key
    // equals the card index, 9.
    AddCardDefinition<CTrcTelInfo>("Admin Line", 0, 9, table);
    AddFourLineCard<CQplInfo>(table, "QPL 1", 1, 2, {"Line A", "", "Line C", "Line D"});
    table.BuildCardTable(&table);

    CPhoneLine* tel = table.FindLineByName("Admin Line");
    ASSERT_NE(tel, nullptr);
    EXPECT_EQ(table.FindLineByKey(9), tel);
    EXPECT_EQ(tel->GetLineType(), kCardTypeTrTel);
    EXPECT_EQ(tel->GetCard(), table.GetCard(9));

    // One line from the first card and four from the second; the unnamed one counts too.
    EXPECT_EQ(table.LineCount(), 5U);
    EXPECT_EQ(table.FindLineByName("Line C"), table.FindLineByKey(0x0212));
    EXPECT_EQ(table.FindLineByName("Line C")->GetLineType(), kCardTypeQpl);
    // The unnamed line is reached by its key only.
    ASSERT_NE(table.FindLineByKey(0x0112), nullptr);
    EXPECT_EQ(table.FindLineByKey(0x0112)->GetLineIndex(), 1);
    EXPECT_EQ(table.FindLineByName(""), nullptr);
}

TEST(CardTableTest, CardTypesWithoutRuntimeKeepTheirDefinition) {
    CCardTable table;
    // Three definitions fail to get a runtime object, each for its own reason: a type without one,
    // a type code that does not fit the class, and a cage out of range.
    CTriEfjInfo* efj = AddCardDefinition<CTriEfjInfo>("EFJ RX", 1, 4, table);
    CTrcInfo* wrongClass = AddCardDefinition<CTrcInfo>("Odd", 0, 6, table);
    wrongClass->SetCardType(kCardTypeQpl);  // a QPL code on a TRC definition
    // Cage 16, slot 2 would be index 258; cut to a byte it would become 2, the slot of a different
    // card.
    CTrcInfo* beyond = AddCardDefinition<CTrcInfo>("Far", 16, 2, table);
    CLogCapture log;
    table.BuildCardTable(&table);

    // Comparing pointers shows that the map still holds the very same definition object, so the
    // card stays known by name though it has no index.
    EXPECT_EQ(table.m_qelInfo.LookupCard("EFJ RX"), efj);
    EXPECT_EQ(table.GetCard(0x14), nullptr);
    EXPECT_EQ(table.m_qelInfo.LookupCard("Odd"), wrongClass);
    EXPECT_EQ(table.GetCard(6), nullptr);
    EXPECT_EQ(table.LineCount(), 0U);
    EXPECT_EQ(table.m_qelInfo.LookupCard("Far"), beyond);
    EXPECT_TRUE(table.CardsByIndex().empty());
    EXPECT_TRUE(log.Contains("\"Far\""));
    EXPECT_TRUE(log.Contains("\"Odd\""));
}

TEST(CardTableTest, DuplicateLineNamesKeepOneOwnerAndTheLaterEntry) {
    CLogCapture log;
    auto table = std::make_unique<CCardTable>();
    AddFourLineCard<CQplInfo>(*table, "QPL A", 1, 0, {"Shared", "A2", "A3", "A4"});
    AddFourLineCard<CQtiInfo>(*table, "QTI B", 1, 1, {"Shared", "B2", "B3", "B4"});
    AddCardDefinition<CTrcTelInfo>("B2", 1, 2, *table);
    table->BuildCardTable(table.get());

    // 4 + 4 + 1 lines: a repeated name takes no line away, it only decides which line the name
    // search returns.
    EXPECT_EQ(table->LineCount(), 9U);
    // Map order: "B2" first, then "QPL A", then "QTI B", whose lines win.
    EXPECT_EQ(table->FindLineByName("Shared"), table->FindLineByKey(0x0011));
    // "B2" is both the card at 0x12 and the second line of the card at 0x11. The QTI line is
    // entered later and wins, hence key 0x0111.
    EXPECT_EQ(table->FindLineByName("B2"), table->FindLineByKey(0x0111));
    EXPECT_EQ(table->FindLineByKey(0x0010)->GetName(), "Shared");
    EXPECT_EQ(table->FindLineByKey(0x0012)->GetName(), "B2");
    EXPECT_TRUE(log.Contains("\"Shared\""));
    EXPECT_TRUE(log.Contains("\"B2\""));

    // A second build replaces every line and card object; the sanitizer
    // build checks that nothing leaks or is freed twice.
    table->BuildCardTable(table.get());
    EXPECT_EQ(table->LineCount(), 9U);
    // The name must lead to the card of the second build; a pointer left from the first would
    // refer to a replaced object.
    EXPECT_EQ(table->FindLineByName("Shared")->GetCard(), table->GetCard(0x11));
    table.reset();
}

TEST(CardTableTest, LaterCardAtTheSameSlotTakesIt) {
    CCardTable table;
    AddCardDefinition<CTrcTelInfo>("Tel A", 2, 0, table);
    // Both cards claim index 0x20. Cards are taken in name order, so "Tel B" comes last and gets
    // the index and the line key.
    AddCardDefinition<CTrcTelInfo>("Tel B", 2, 0, table);
    CLogCapture log;
    table.BuildCardTable(&table);

    EXPECT_EQ(table.GetCard(0x20), table.FindCard("Tel B"));
    EXPECT_EQ(table.FindLineByKey(0x20), table.FindLineByName("Tel B"));
    // The earlier card keeps its name entry and its line by name.
    ASSERT_NE(table.FindLineByName("Tel A"), nullptr);
    EXPECT_EQ(table.FindLineByName("Tel A")->GetCard(), table.FindCard("Tel A"));
    EXPECT_FALSE(log.m_lines.empty());
}

TEST(CardTableTest, AudioDistributionCardGoesToThePositionState) {
    {
        // The table is given the position state here, so the build can hand it the audio
        // distribution card.
        CCardTable table(&ThePositionState());
        AddCardDefinition<CAdcInfo>("ADC", 0, 3, table);
        table.BuildCardTable(&table);
        ASSERT_NE(table.GetCard(3), nullptr);
        EXPECT_EQ(ThePositionState().GetAdcCard(), table.GetCard(3));
        EXPECT_TRUE(table.PositionsByIndex().empty());
        table.Clear();
        EXPECT_EQ(ThePositionState().GetAdcCard(), nullptr);
        EXPECT_TRUE(table.m_qelInfo.Cards().empty());
        EXPECT_EQ(table.GetCard(3), nullptr);

        // Clear also emptied the map of definitions, so the card has to be added again before
        // another build.
        AddCardDefinition<CAdcInfo>("ADC", 0, 3, table);
        table.BuildCardTable(&table);
        EXPECT_NE(ThePositionState().GetAdcCard(), nullptr);
    }
    // A table that goes away takes its card out of the position state.
    EXPECT_EQ(ThePositionState().GetAdcCard(), nullptr);
}

TEST(CardTableTest, BuildFromAnotherMapLeavesItAlone) {
    CQelMap source;
    CTriInfo* tri = AddCardDefinition<CTriInfo>("TRI", 0, 2, source);
    CTriEfjInfo* efj = AddCardDefinition<CTriEfjInfo>("EFJ", 0, 3, source);
    CCardTable table;
    table.BuildCardTable(&source);

    EXPECT_EQ(source.m_qelInfo.LookupCard("TRI"), tri);
    EXPECT_EQ(source.m_qelInfo.LookupCard("EFJ"), efj);
    ASSERT_NE(table.GetCard(2), nullptr);
    // The table gets an object of its own, while the source keeps its definition.
    EXPECT_NE(table.GetCard(2), tri);
    EXPECT_EQ(table.FindCard("TRI"), table.GetCard(2));
    // A type without a runtime object is not brought over from another map, unlike in a build from
    // the table itself, where the definition stays.
    EXPECT_EQ(table.m_qelInfo.LookupCard("EFJ"), nullptr);
}

TEST(CardTableTest, RegisteredRuntimeClassesAreUsed) {
    {
        // Declared before the table so that the table is destroyed first, while this record is
        // still installed.
        CScopedCardType trc(kCardTypeTrc, {&CreateRtCardAs<CTestRtTrc, CTrcInfo>, &RecordStandby});
        CCardTable table;
        CTrcInfo* definition = AddCardDefinition<CTrcInfo>("TRC", 0, 4, table);
        definition->SetBackupName("TRC B");
        AddCardDefinition<CTrcInfo>("TRC B", 0, 5, table);
        AddCardDefinition<CPicInfo>("POS", 0, 6, table);
        table.BuildCardTable(&table);

        auto* card = DynamicDowncast<CTestRtTrc>(table.GetCard(4));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->m_nResets, 1);
        EXPECT_EQ(card->GetBackupName(), "TRC B");
        EXPECT_EQ(table.FindCard("TRC"), card);

        g_marked.clear();
        table.SetDemoStandby();
        // Both TRC cards reach the recording hook; the PIC card does not, as the hook is
        // registered for the TRC type alone.
        EXPECT_EQ(g_marked, (std::vector<CCardDef*>{table.GetCard(4), table.GetCard(5)}));
    }
    {
        // A creator that makes another class is not used.
        CScopedCardType pic(kCardTypePic, {&MakeTrc, nullptr});
        CCardTable table;
        CPicInfo* definition = AddCardDefinition<CPicInfo>("POS", 0, 6, table);
        table.BuildCardTable(&table);
        EXPECT_EQ(table.GetCard(6), nullptr);
        // The rejected object is dropped and the definition keeps its name entry, without an
        // index.
        EXPECT_EQ(table.FindCard("POS"), definition);
    }
    // Registration is refused for types without a runtime object.
    EXPECT_EQ(RegisterRtCardType(kCardTypeTriEfj, {nullptr, &RecordStandby}).m_pfnMarkDemoStandby, nullptr);
    // Registering returns the earlier record, so this second call shows that the first one stored
    // nothing.
    EXPECT_EQ(RegisterRtCardType(kCardTypeTriEfj, {}).m_pfnMarkDemoStandby, nullptr);
}

TEST(CardTableTest, ProgramTableIsTheCardCageMapOfDefinitions) {
    CCardTable& table = TheCardTable();
    EXPECT_EQ(TheCardNameLookup(), &table);
    AddCardDefinition<CTrcTelInfo>("Dispatch Tel", 4, 1, table);
    table.BuildCardTable(&table);
    ASSERT_NE(table.GetCard(0x41), nullptr);
    EXPECT_EQ(table.GetCard(0x41)->GetLineName(0), "Dispatch Tel");
    // The program's table outlives this test, so its card must be removed for the tests that
    // follow.
    table.Clear();
    EXPECT_EQ(table.GetCard(0x41), nullptr);
}
