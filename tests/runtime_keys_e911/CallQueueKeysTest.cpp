/*
 * Checks how dropped-call records and clear packets are read and written, and how the call queue
 * keys keep their lists in step with the phone lines. Queue() builds a display key of a given type
 * and group over a list view held in memory, and Notify() hands one event straight to its handler.
 * The tests then look at the rows, message codes, packets and server messages that result. Most
 * tests use a recording host, so they deliver follow-up events by hand; those that need keys to
 * reach one another install a CRegistryKeyHost first. The card table and position state are
 * shared, which is why the fixture puts back the area code and services it changed.
 */
#include <gtest/gtest.h>

#include <strings.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CE911CallRingBack.h"
#include "model/functions/E911Choices.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/e911/CAliListView.h"
#include "runtime/keys/e911/CE911CallQueueCommandHndlr.h"
#include "runtime/keys/e911/CE911CallQueueDisplayHndlr.h"
#include "runtime/keys/e911/CE911RingBackHndlr.h"
#include "runtime/keys/e911/DroppedCallRecord.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CRecordingNetworkManager.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Display = CE911CallQueueDisplayHndlr;

// A call queue list: rows of three texts ("first|second|third" in column
// order), the ALI records given to each row, a selection.
class CAliListTestView : public CTestKeyView, public CAliListView {
public:
    using CTestKeyView::CTestKeyView;

    // The third column comes before the second in the parameters, while the stored row is in
    // column order. Put() passes "t2" and then "t1", which gives "number|t1|t2".
    void AddRow(std::string_view first, std::string_view third, std::string_view second) override {
        m_rows.push_back(std::string(first) + "|" + std::string(second) + "|" + std::string(third));
        // The ALI list grows with the rows, so the same index serves both. Every change to one has
        // to be made to the other.
        m_ali.emplace_back();
    }
    int FindRow(std::string_view text) const override {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const std::string first = m_rows[i].substr(0, m_rows[i].find('|'));
            // Sizes are compared first, so "E1" does not match "E10". The check also bounds
            // strncasecmp(), since a string_view need not end in a zero.
            if (first.size() == text.size() && strncasecmp(first.c_str(), text.data(), text.size()) == 0) {
                // With duplicates the first match wins, so removing all rows of a caller means
                // searching again until -1 comes back.
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The at() throws for a row that does not exist, so a handler that fills columns of a missing
    // row fails the test.
    void SetAliColumns(int row, std::string_view record) override { m_ali.at(Index(row)) = record; }
    void DeleteRow(int row) override {
        if (row >= 0 && Index(row) < m_rows.size()) {
            m_rows.erase(m_rows.begin() + row);
            m_ali.erase(m_ali.begin() + row);
            // Any deletion drops the selection. A handler must therefore read the selected number
            // before it deletes the first row.
            m_nSelected = -1;
        }
    }
    int GetSelectedRow() const override { return m_nSelected; }
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    std::string GetRowText(int row) const override {
        // An index outside the list, including the -1 of no selection, gives an empty text.
        return row >= 0 && Index(row) < m_rows.size()
                   ? m_rows[Index(row)].substr(0, m_rows[Index(row)].find('|'))
                   : "";
    }

    // A row of the dropped queue as the server or this position adds it.
    void Put(const std::string& number) { AddRow(number, "t2", "t1"); }

    std::vector<std::string> m_rows;
    std::vector<std::string> m_ali;
    int m_nSelected = -1;

private:
    // A negative row turns into a huge index, which fails the size checks and makes at() throw.
    static size_t Index(int row) { return static_cast<size_t>(row); }
};

// Digits go in as values from byte 3, at most ten of them, so bytes 3 to 12. The flag bytes stay
// 0.
Bytes Spill(const std::string& digits) {
    Bytes spill(14, 0);
    for (size_t i = 0; i < digits.size() && i < 10; ++i) {
        spill[3 + i] = static_cast<uint8_t>(digits[i] - '0');
    }
    return spill;
}

void PutInt32(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        // Takes the lowest byte first. A count of -1 arrives here as an unsigned value and is
        // written as four FF bytes.
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// A server record: the count written (which may lie), the group, the entries.
Bytes Record(int32_t count, int32_t group, const std::vector<DroppedCall::SEntry>& entries,
             size_t extra = 0) {
    // A 16-byte header is followed by 40 bytes per entry: 32 for the number and 4 for each of two
    // times. The extra bytes let a test add part of an entry or bytes behind the last one.
    Bytes record(16 + entries.size() * 40 + extra, 0);
    PutInt32(record, 0, 15);
    PutInt32(record, 8, static_cast<uint32_t>(count));
    PutInt32(record, 12, static_cast<uint32_t>(group));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 16 + i * 40;
        // A number of 32 characters fills its field and leaves no zero, which is how a test makes
        // an unterminated one. Shorter numbers are followed by the zeros of the fresh buffer.
        std::copy_n(entries[i].number.begin(), std::min<size_t>(entries[i].number.size(), 32),
                    record.begin() + at);
        PutInt32(record, at + 32, entries[i].firstTime);
        PutInt32(record, at + 36, entries[i].secondTime);
    }
    return record;
}

// A received clear command: header, group, the number's bytes as given.
Bytes ClearPacket(const std::string& numberBytes, uint8_t payloadLength = 17) {
    // The size follows the larger of the stated length and the real bytes, so the length byte can
    // claim less than is there. For "123456789" with length 4 the packet has 17 bytes, but only
    // the group and "123" count.
    Bytes packet(7 + std::max<size_t>(payloadLength, 1 + numberBytes.size()), 0);
    packet[4] = 94;
    // The command number sits in the upper five bits of this byte, so readers shift it back by
    // three.
    packet[5] = 14 << 3;
    packet[6] = payloadLength;
    packet[7] = 1;
    std::copy(numberBytes.begin(), numberBytes.end(), packet.begin() + 8);
    return packet;
}

}  // namespace

TEST(DroppedCallRecordTest, ReadsNoMoreEntriesThanTheRecordHolds) {
    const DroppedCall::SEntry a{"4065551212", 1000, 2000};
    const DroppedCall::SEntry b{"4065559999", 3000, 4000};
    struct Case {
        const char* name;
        Bytes record;
        std::vector<std::string> numbers;
    };
    // The count is honoured only as far as whole entries are present. One million still gives two
    // entries, -1 gives none, and 39 bytes after the second entry are one short of a third. The
    // unterminated number must stop at 32 characters although more bytes follow.
    const std::vector<Case> cases = {
        {"honest", Record(2, 7, {a, b}), {"4065551212", "4065559999"}},
        {"fewer than held", Record(1, 7, {a, b}), {"4065551212"}},
        {"count lies high", Record(1000000, 7, {a, b}), {"4065551212", "4065559999"}},
        {"negative count", Record(-1, 7, {a, b}), {}},
        {"a part entry is no entry", Record(3, 7, {a, b}, 39), {"4065551212", "4065559999"}},
        {"header only", Record(5, 7, {}), {}},
        {"a number without its zero",
         Record(1, 7, {{std::string(32, '9'), 5, 6}}, 40),
         {std::string(32, '9')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DroppedCall::SRecord record;
        // A wrong count is not a failure: parsing succeeds as long as the 16-byte header is
        // complete.
        ASSERT_TRUE(DroppedCall::ParseRecord(c.record, record));
        EXPECT_EQ(record.group, 7);
        std::vector<std::string> numbers;
        for (const DroppedCall::SEntry& entry : record.entries) {
            numbers.push_back(entry.number);
        }
        EXPECT_EQ(numbers, c.numbers);
    }
    DroppedCall::SRecord record;
    ASSERT_TRUE(DroppedCall::ParseRecord(Record(2, 7, {a, b}), record));
    EXPECT_EQ(record.entries[1].firstTime, 3000U);
    EXPECT_EQ(record.entries[1].secondTime, 4000U);

    // A marker value, so that a failed parse can be seen to have left the output alone.
    record.group = 99;
    // Fifteen bytes are one short of the header.
    EXPECT_FALSE(DroppedCall::ParseRecord(Bytes(15, 0xFF), record));
    EXPECT_EQ(record.group, 99) << "a short record changes nothing";
}

TEST(DroppedCallRecordTest, AClearCommandCarriesTheNumberWithinItsField) {
    CardPacket::Buffer packet{};
    // Filling with a nonzero byte shows whether the unused rest of the number field is really
    // written as zeros.
    packet.fill(0xEE);
    // Only the low byte of the group fits, so 0x1234 is sent as 0x34.
    ASSERT_TRUE(DroppedCall::PutClearPayload(packet, 0x1234, "(406)555-1212"));
    const Bytes payload(packet.begin() + 7, packet.begin() + 24);
    Bytes expected = {0x34, '(', '4', '0', '6', ')', '5', '5', '5', '-', '1', '2', '1', '2', 0, 0, 0};
    EXPECT_EQ(payload, expected);
    ASSERT_TRUE(DroppedCall::PutClearPayload(packet, 1, std::string(40, '7')));
    // The field has 16 bytes, of which the last is kept for the zero, so 15 of the 40 sevens
    // remain.
    EXPECT_EQ(std::count(packet.begin() + 8, packet.begin() + 24, '7'), 15);
    EXPECT_EQ(packet[23], 0);
    // A full command takes 7 header bytes, 1 for the group and 16 for the number, 24 together. One
    // byte less must be refused.
    std::array<uint8_t, 23> small{};
    EXPECT_FALSE(DroppedCall::PutClearPayload(small, 1, "1"));

    struct Case {
        const char* name;
        Bytes packet;
        std::string number;
    };
    // Reading stops at whichever comes first: a zero, the 16-byte field or the stated payload
    // length. Packets without any number bytes give an empty text.
    const std::vector<Case> cases = {
        {"terminated", ClearPacket("(406)555-1212"), "(406)555-1212"},
        {"unterminated stops at 16", ClearPacket(std::string(16, '5') + "6666"), std::string(16, '5')},
        {"payload shorter than the field", ClearPacket("123456789", 4), "123"},
        {"no number bytes", ClearPacket("", 1), ""},
        {"header only", Bytes(7, 0), ""},
        {"less than a header", Bytes(3, 0x31), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DroppedCall::ClearedNumber(c.packet), c.number);
    }
    // A payload length past the bytes there are reads only what is there.
    Bytes lying = ClearPacket("12");
    // Cuts the packet to the header, the group and the two digits, while the length byte is then
    // set to claim 200.
    lying.resize(10);
    lying[6] = 200;
    EXPECT_EQ(DroppedCall::ClearedNumber(lying), "12");
}

// The controller's services with a network server link.
class CLinkedPhoneLineHost : public CRecordingPhoneLineHost {
public:
    CNetworkManagerDlg* GetNetworkLink() override { return m_pLink; }
    // Null stands for no server connection. The pointer owns nothing, so the link it names has to
    // outlive its use.
    CNetworkManagerDlg* m_pLink = nullptr;
};

// The call queue keys on the phone line fixture: QTI lines "E0" to "E3" at
// 0x25 with phone cells here.
class CCallQueueKeysTest : public CPhoneLineTest {
protected:
    // The link goes before the controller's own guard; the system settings
    // a test changed come back.
    ~CCallQueueKeysTest() override {
        // The linked services are a member of this class and are destroyed before the base class
        // is. Without this line the manager would be left pointing at a destroyed object.
        Manager().SetServices(&m_services);
        TheCardTable().m_qelInfo.m_strPsapAreaCode = m_psapAreaCode;
    }

    // The controller reports to a logged-in server link.
    void Link() {
        // The link is set before the services are handed over, so the manager never sees them
        // without it.
        m_linked.m_pLink = &m_link;
        Manager().SetServices(&m_linked);
    }

    std::unique_ptr<CRtFunction> Queue(int32_t type, int32_t group = 1, int32_t daysOld = 1) {
        auto data = std::make_unique<CE911CallQueueDisplay>();
        data->m_nQueueType = type;
        data->m_nGroup = group;
        data->m_nDaysOld = daysOld;
        // The view takes ownership of the data, so the type, group and age have to be set before
        // this line.
        auto key = std::make_unique<CRtFunction>(std::make_unique<CAliListTestView>(std::move(data), 0));
        key->CreateHandler(0);
        return key;
    }
    static CAliListTestView& List(const CRtFunction& key) {
        return dynamic_cast<CAliListTestView&>(*key.GetKeyView());
    }
    static Display& Handler(const CRtFunction& key) { return dynamic_cast<Display&>(*key.GetHandler()); }
    static void Notify(const CRtFunction& key, int event, intptr_t value, const void* source = nullptr) {
        // Goes directly to one handler and past the host, so a test decides which keys hear an
        // event and in what order.
        Handler(key).OnNotify(Display::kFunctionType, event, value, source);
    }
    static uint16_t KeyOf(const std::string& name) { return Line(name)->GetLineAddress(); }

    void SetAni(const std::string& name, const std::string& digits) {
        auto* qti = dynamic_cast<CRtQtiInfo*>(Card(kQti));
        // A fatal assertion leaves only this helper, and the calling test goes on after it.
        ASSERT_NE(qti, nullptr);
        qti->SetAniData(Line(name)->GetLineIndex(), Spill(digits));
    }
    // The line rings with a caller's number, at the current time.
    void Ring(const std::string& name, const std::string& digits) {
        SetAni(name, digits);
        // The number is stored first, then ringing starts and marks the time that the queue later
        // shows for the call.
        Line(name)->SetRinging(1);
    }
    static std::string At(int64_t seconds, const char* format = "%H:%M:%S") {
        // Expected times go through a CTime conversion and are not written as literals, so they do
        // not tie the test to one time zone.
        return CTime(seconds).Format(format);
    }
    // The dropped-call clear commands sent, as (destination, payload).
    std::vector<std::pair<uint16_t, Bytes>> Clears() {
        std::vector<std::pair<uint16_t, Bytes>> clears;
        for (const Bytes& packet : TakePackets(94)) {
            // TakePackets() has already removed the other packets of this opcode, so they are lost
            // to later checks.
            if ((packet[5] >> 3) == 14) {
                clears.emplace_back(static_cast<uint16_t>(packet[0] << 8 | packet[1]),
                                    Bytes(packet.begin() + 7, packet.end()));
            }
        }
        return clears;
    }

    CLinkedPhoneLineHost m_linked;
    CRecordingNetworkManager m_link;
    // Reads the setting while the fixture is built, before a test can change it. The destructor
    // writes this copy back.
    std::string m_psapAreaCode = TheCardTable().m_qelInfo.m_strPsapAreaCode;
};

TEST_F(CCallQueueKeysTest, LineEventsFillAndEmptyEachQueue) {
    auto ringing = Queue(E911_QUEUE_RINGING);
    auto held = Queue(E911_QUEUE_ON_HOLD);
    auto dropped = Queue(E911_QUEUE_DROPPED);
    // Sends the same event to the three queues, as they would hear it in use. Each queue must
    // decide from its own type whether to add, remove or ignore the line.
    auto all = [&](int event, const std::string& line) {
        for (const auto* key : {ringing.get(), held.get(), dropped.get()}) {
            Notify(*key, event, KeyOf(line));
        }
    };
    const std::string t1000 = At(1000);

    Ring("E1", "4065551212");
    all(Display::kEventAniReceived, "E1");
    Ring("E2", "4065559876");
    all(Display::kEventAniReceived, "E2");
    // A repeated report of the same call keeps one row.
    all(Display::kEventAniReceived, "E2");
    // The first column is the line name and the second the time the call rang. The list has two
    // rows although E2 was reported twice.
    EXPECT_EQ(List(*ringing).m_rows,
              (std::vector<std::string>{"E1|" + t1000 + "|(406)555-1212", "E2|" + t1000 + "|(406)555-9876"}));
    EXPECT_TRUE(List(*held).m_rows.empty());
    EXPECT_TRUE(List(*dropped).m_rows.empty());

    // E1 goes on hold at 1010: it moves to the hold queue with its hold time.
    m_clock.SetTime(1010);
    Line("E1")->SetLineState(CPhoneLineManager::kLineOnHold);
    // The hold time must be stamped before the event, because the hold queue reads it from the
    // line: its row shows 1010, not the ringing time of 1000.
    Line("E1")->StampHold(kOwnAddress);
    all(Display::kEventOnHold, "E1");
    EXPECT_EQ(List(*ringing).m_rows, (std::vector<std::string>{"E2|" + t1000 + "|(406)555-9876"}));
    EXPECT_EQ(List(*held).m_rows, (std::vector<std::string>{"E1|" + At(1010) + "|(406)555-1212"}));

    // E2's caller hangs up at 1020: from ringing to dropped, by number.
    m_clock.SetTime(1020);
    all(Display::kEventAbandoned, "E2");
    EXPECT_TRUE(List(*ringing).m_rows.empty());
    // A dropped call has no line any more, so its row is keyed by the formatted number. It keeps
    // the ringing time of 1000 and adds 1020, when the caller hung up.
    EXPECT_EQ(List(*dropped).m_rows, (std::vector<std::string>{"(406)555-9876|" + t1000 + "|" + At(1020)}));

    // Taken here, taken elsewhere, or gone idle: out of the ringing and hold queues.
    for (const int event : {Display::kEventOnLineHere, Display::kEventOnLineElsewhere, Display::kEventIdle}) {
        SCOPED_TRACE(event);
        all(Display::kEventAniReceived, "E3");
        Line("E3")->StampHold(kOwnAddress);
        // Only the hold queue hears this, so E3 stays in the ringing queue as well. The event that
        // follows therefore has a row to remove in both.
        Notify(*held, Display::kEventOnHold, KeyOf("E3"));
        ASSERT_EQ(List(*ringing).m_rows.size(), 1U);
        all(event, "E3");
        EXPECT_TRUE(List(*ringing).m_rows.empty());
        EXPECT_EQ(List(*held).m_rows.size(), 1U) << "only E1 stays on hold";
    }
    // Lines being taken or going idle do not touch the dropped queue. E2's caller is still there
    // to be called back.
    EXPECT_EQ(List(*dropped).m_rows.size(), 1U);

    // Lines without a phone cell here, and unknown lines, are not shown.
    CLineCallFields::SetPhoneCellHere(*Line("E0"), false);
    all(Display::kEventAniReceived, "E0");
    all(Display::kEventAniReceived, "E0");
    // No line of the fixture has this address. The lookup fails, and the event must be ignored.
    Notify(*ringing, Display::kEventAniReceived, 0x0725);
    EXPECT_TRUE(List(*ringing).m_rows.empty());
}

TEST_F(CCallQueueKeysTest, AliFieldsGoToTheLinesRow) {
    auto ringing = Queue(E911_QUEUE_RINGING);
    auto dropped = Queue(E911_QUEUE_DROPPED);
    Ring("E1", "4065551212");
    Notify(*ringing, Display::kEventAniReceived, KeyOf("E1"));
    // No ALI text yet: the columns stay empty.
    Notify(*ringing, Display::kEventAliData, KeyOf("E1"));
    EXPECT_EQ(List(*ringing).m_ali, std::vector<std::string>{""});
    Line("E1")->AppendAliText("ALI RECORD E1");
    Notify(*ringing, Display::kEventAliData, KeyOf("E1"));
    EXPECT_EQ(List(*ringing).m_ali, std::vector<std::string>{"ALI RECORD E1"});

    // The same caller dropped twice: each row keeps its own call's ALI.
    List(*dropped).Put("(406)555-1212");
    Notify(*dropped, Display::kEventAbandoned, KeyOf("E1"));
    EXPECT_EQ(List(*dropped).m_ali, (std::vector<std::string>{"", "ALI RECORD E1"}));
}

TEST_F(CCallQueueKeysTest, ClearingADroppedCallRemovesEveryRowOfTheCallerEverywhere) {
    CRegistryKeyHost registry;
    // Puts a host in place that delivers notifications to the other keys, where the recorder would
    // only note them. It is installed before the keys are made.
    CKeyHandlerHostGuard real{&registry};
    auto dropped = Queue(E911_QUEUE_DROPPED, 3);
    auto otherGroup = Queue(E911_QUEUE_DROPPED, 4);
    auto ringing = Queue(E911_QUEUE_RINGING, 3);
    for (const char* number : {"(406)555-1212", "(406)555-9876", "(406)555-1212"}) {
        List(*dropped).Put(number);
        List(*otherGroup).Put(number);
    }
    // The other group now has this caller three times and the cleared group twice, so the number
    // of removals can be counted from what is left.
    List(*otherGroup).Put("(406)555-1212");
    List(*ringing).Put("(406)555-1212");

    auto clear = std::make_unique<CRtFunction>(
        std::make_unique<CTestKeyView>(std::make_unique<CE911CallQueueClear>()));
    // The data already belongs to the view, so the group is set through it, and before the handler
    // is created.
    dynamic_cast<CE911CallQueueClear&>(*clear->GetKeyView()->GetFunctionData()).m_nGroup = 3;
    clear->CreateHandler(0);
    // Press and release belong to one keystroke and must lead to a single clear.
    auto press = [&] {
        clear->GetHandler()->OnKey(clear->GetKeyView(), 1, nullptr, 1);
        clear->GetHandler()->OnKey(clear->GetKeyView(), 0, nullptr, 1);
    };

    press();
    // Nothing is selected, so the key answers with 1603 and no command is sent.
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1603});
    EXPECT_TRUE(Clears().empty());

    // The second of the caller's two rows is selected. The one before it has to go as well, so
    // deleting the selected row alone is not enough.
    List(*dropped).m_nSelected = 2;
    press();
    EXPECT_EQ(List(*dropped).m_rows, std::vector<std::string>{"(406)555-9876|t1|t2"});
    // Each removed row went to the other keys and positions once.
    EXPECT_EQ(List(*otherGroup).m_rows,
              (std::vector<std::string>{"(406)555-9876|t1|t2", "(406)555-1212|t1|t2"}));
    // The ringing queue has the same text and group but is not a dropped queue, so it keeps its
    // row.
    EXPECT_EQ(List(*ringing).m_rows.size(), 1U);
    const Bytes payload = {3, '(', '4', '0', '6', ')', '5', '5', '5', '-', '1', '2', '1', '2', 0, 0, 0};
    // One command per removed row, both to address 0x8000, with the group in the first payload
    // byte and the number padded with zeros to 16.
    EXPECT_EQ(Clears(), (std::vector<std::pair<uint16_t, Bytes>>{{0x8000, payload}, {0x8000, payload}}));
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1603});
}

TEST_F(CCallQueueKeysTest, ClearsFromOtherPositionsAreDrainedOnce) {
    CRegistryKeyHost registry;
    CKeyHandlerHostGuard real{&registry};
    auto first = Queue(E911_QUEUE_DROPPED, 1);
    auto second = Queue(E911_QUEUE_DROPPED, 2);
    for (auto* key : {first.get(), second.get()}) {
        for (const std::string& number :
             {std::string("(406)555-1212"), std::string("(406)555-9876"), std::string(16, '5')}) {
            List(*key).Put(number);
        }
    }
    auto& queue = ThePositionState().m_droppedCallQueue;
    ASSERT_TRUE(queue.Enqueue(ClearPacket("(406)555-1212")));
    // Hostile: sixteen digits and no terminator, then garbage.
    ASSERT_TRUE(queue.Enqueue(ClearPacket(std::string(16, '5') + "77")));
    // A clear without a number matches no row and must not remove one.
    ASSERT_TRUE(queue.Enqueue(ClearPacket("", 1)));

    // The main frame tells every display key; the first drains the queue.
    Notify(*first, Display::kEventClearDropped, 0);
    Notify(*second, Display::kEventClearDropped, 0);
    EXPECT_TRUE(queue.IsEmpty());
    for (auto* key : {first.get(), second.get()}) {
        EXPECT_EQ(List(*key).m_rows, std::vector<std::string>{"(406)555-9876|t1|t2"});
    }
    // Sending received clears out again would have positions answer each other's commands without
    // end.
    EXPECT_TRUE(Clears().empty()) << "received clears are not sent again";
}

TEST_F(CCallQueueKeysTest, AnswerTakesTheSelectedLineOfARingingOrHeldQueue) {
    auto ringing = Queue(E911_QUEUE_RINGING);
    auto dropped = Queue(E911_QUEUE_DROPPED);
    List(*dropped).Put("(406)555-1212");
    List(*dropped).m_nSelected = 0;
    Notify(*dropped, Display::kEventAnswerSelected, 1);
    Notify(*ringing, Display::kEventAnswerSelected, 1);
    // The dropped queue cannot be answered from and says 1604, even with a row selected. The
    // ringing queue has no selection and says 1605.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1604, 1605}));

    Ring("E2", "4065551212");
    Notify(*ringing, Display::kEventAniReceived, KeyOf("E2"));
    List(*ringing).m_nSelected = 0;
    // The value is the group of the pressed key. This queue belongs to group 1, so it stays
    // silent.
    Notify(*ringing, Display::kEventAnswerSelected, 2);
    EXPECT_TRUE(TakePackets(94).empty()) << "another group's key";
    Notify(*ringing, Display::kEventAnswerSelected, 1);
    const std::vector<Bytes> taken = TakePackets(94);
    ASSERT_EQ(taken.size(), 1U);
    // The command goes to the card that owns the line. Its upper bits give command 0, and the
    // first payload byte is the line's index, 2.
    EXPECT_EQ(taken[0][1], kQti);
    EXPECT_EQ(taken[0][5] >> 3, 0) << "take the line";
    EXPECT_EQ(taken[0][7], 2) << "line E2";
}

// Two screens with a ringing queue of group 1 (a dispatch screen and an
// E911 screen): the answer key takes the call selected on one of them, and
// the other one, without a selection, says nothing.
TEST_F(CCallQueueKeysTest, AnswerIsLeftToTheGroupsQueueWithASelectedCall) {
    auto shown = Queue(E911_QUEUE_RINGING);
    auto hidden = Queue(E911_QUEUE_RINGING);
    auto otherGroup = Queue(E911_QUEUE_RINGING, 2);
    Ring("E2", "4065551212");
    for (auto* key : {shown.get(), hidden.get(), otherGroup.get()}) {
        Notify(*key, Display::kEventAniReceived, KeyOf("E2"));
    }
    // A selection in another group's queue does not count.
    List(*otherGroup).m_nSelected = 0;
    Notify(*hidden, Display::kEventAnswerSelected, 1);
    // Neither queue of group 1 has a selection, so the message is due. The selection in group 2
    // must not suppress it.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1605}));

    m_messages.m_codes.clear();
    List(*shown).m_nSelected = 0;
    // The queue without a selection is asked first, before the other has acted. It must look at
    // the other queues of its group to know that it should keep quiet.
    for (auto* key : {hidden.get(), shown.get()}) {
        Notify(*key, Display::kEventAnswerSelected, 1);
    }
    EXPECT_TRUE(m_messages.m_codes.empty());
    const std::vector<Bytes> taken = TakePackets(94);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken[0][7], 2) << "line E2";
}

TEST_F(CCallQueueKeysTest, RingBackSeizesALineAndDialsTheSelectedCaller) {
    TheCardTable().m_qelInfo.m_strPsapAreaCode = "406";
    auto held = Queue(E911_QUEUE_ON_HOLD);
    auto dropped = Queue(E911_QUEUE_DROPPED);
    CE911CallRingBack data;
    data.m_nGroup = 1;
    data.m_nRingBackType = E911_RING_BACK_FROM_CALL_QUEUE;
    data.m_strLineGroup = "Admin";
    data.m_strPrefix = "9";
    // Notify() passes the source as a void pointer, which carries no type. Converting to the base
    // here settles which address is passed.
    const CData* source = &data;

    Notify(*held, Display::kEventRingBack, 1, source);
    Notify(*dropped, Display::kEventRingBack, 1, source);
    // The hold queue does not offer ring back and says 1609. The dropped queue does, but has no
    // selection and says 1605.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1609, 1605}));

    // Every Admin line busy: nothing to ring back on.
    List(*dropped).Put("(406)555-1212");
    List(*dropped).Put("(212)555-0000");
    List(*dropped).m_nSelected = 1;
    // These four are the lines of the Admin group. With all of them on hold no idle line is left,
    // which gives 1608 and nothing pending.
    for (const char* name : {"P0", "P1", "P2", "P3"}) {
        Line(name)->SetLineState(CPhoneLineManager::kLineOnHold);
    }
    Notify(*dropped, Display::kEventRingBack, 1, source);
    EXPECT_EQ(m_messages.m_codes.back(), 1608);
    EXPECT_FALSE(Handler(*dropped).GetRingBack().IsPending());

    // P2 free and idle long enough: it is seized.
    Line("P2")->SetLineState(CPhoneLineManager::kLineIdle);
    // Being idle is not enough: the line must have been so for some time before it may be seized.
    m_clock.AdvanceTime(10);
    TakePackets();
    Notify(*dropped, Display::kEventRingBack, 1, source);
    // P2 is the one idle line of the group, so the choice is certain. The line is now seized, but
    // nothing has been dialled yet.
    ASSERT_EQ(Handler(*dropped).GetRingBack().GetLine(), Line("P2"));
    const std::vector<Bytes> seized = TakePackets(94);
    ASSERT_EQ(seized.size(), 1U);
    EXPECT_EQ(seized[0][1], kQpl);
    // A second request while one is pending does nothing.
    Notify(*dropped, Display::kEventRingBack, 1, source);
    EXPECT_TRUE(TakePackets(94).empty());

    // On line here but the selection went: the ring back waits for the next change.
    PutOnLine(Line("P2"));
    Manager().Lines().OnLineTaken("P2");
    List(*dropped).m_nSelected = -1;
    // The number is read from the selection when the line comes on line, not when the key was
    // pressed. Without a selection there is nothing to dial, so message 1605 appears and the line
    // stays pending.
    Notify(*dropped, Display::kEventLineStatus, KeyOf("P2"));
    EXPECT_EQ(m_messages.m_codes.back(), 1605);
    EXPECT_TRUE(Handler(*dropped).GetRingBack().IsPending());
    // Another line's change is not the ring back's.
    List(*dropped).m_nSelected = 1;
    Notify(*dropped, Display::kEventLineStatus, KeyOf("P1"));
    EXPECT_TRUE(Handler(*dropped).GetRingBack().IsPending());

    Notify(*dropped, Display::kEventLineStatus, KeyOf("P2"));
    // The prefix 9 comes first. Area code 212 differs from the PSAP's 406, so a 1 and the area
    // code follow, without the brackets of the row text, and then 555-0000.
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "91212555-0000");
    EXPECT_FALSE(Handler(*dropped).GetRingBack().IsPending());
}

TEST_F(CCallQueueKeysTest, ARingBackLineTakenElsewhereOrDroppedEndsTheRingBack) {
    auto dropped = Queue(E911_QUEUE_DROPPED);
    CE911CallRingBack data;
    data.m_strLineGroup = "Admin";
    List(*dropped).Put("(406)555-1212");
    List(*dropped).m_nSelected = 0;
    // Lets the lines be idle long enough for the first ring back to find one.
    m_clock.AdvanceTime(10);

    Notify(*dropped, Display::kEventRingBack, 1, static_cast<const CData*>(&data));
    CPhoneLine* line = Handler(*dropped).GetRingBack().GetLine();
    ASSERT_NE(line, nullptr);
    // The seized line ends up on line at position 0x35, so dialling from here is impossible. The
    // user is told with 1608.
    PutOnLine(line, 0x0035);
    Notify(*dropped, Display::kEventLineStatus, line->GetLineAddress());
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1608});
    EXPECT_FALSE(Handler(*dropped).GetRingBack().IsPending());

    line->SetLineState(CPhoneLineManager::kLineIdle);
    m_clock.AdvanceTime(10);
    Notify(*dropped, Display::kEventRingBack, 1, static_cast<const CData*>(&data));
    ASSERT_TRUE(Handler(*dropped).GetRingBack().IsPending());
    // The status event comes while the line is still idle, which means that the seizure did not
    // lead to a call. The ring back ends without a further message or any dialling.
    Notify(*dropped, Display::kEventLineStatus, Handler(*dropped).GetRingBack().GetLine()->GetLineAddress());
    EXPECT_FALSE(Handler(*dropped).GetRingBack().IsPending()) << "still idle: forgotten";
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1608});
    EXPECT_TRUE(Manager().Dialer().GetDialBuffer().empty());

    // A new screen forgets a pending ring back.
    Notify(*dropped, Display::kEventRingBack, 1, static_cast<const CData*>(&data));
    ASSERT_TRUE(Handler(*dropped).GetRingBack().IsPending());
    // Initialising the handler resets the pending line, so a ring back does not carry over to a
    // list that is being set up afresh.
    Handler(*dropped).InitHandler();
    EXPECT_FALSE(Handler(*dropped).GetRingBack().IsPending());
}

TEST_F(CCallQueueKeysTest, TheServersRecordFillsTheDroppedQueueOfItsGroup) {
    auto dropped = Queue(E911_QUEUE_DROPPED, 5);
    auto ringing = Queue(E911_QUEUE_RINGING, 5);
    auto other = Queue(E911_QUEUE_DROPPED, 6);
    SAbandonedCallData data{};
    // The count claims 1000 entries but two are present. The second number fills all 32 bytes
    // without a zero.
    const Bytes record = Record(1000, 5, {{"4065551212", 86400, 90000}, {std::string(32, '8'), 0, 0}});
    data.datagram.assign(record.begin(), record.end());
    for (const auto* key : {dropped.get(), ringing.get(), other.get()}) {
        // The event value carries a pointer to the data as an integer. The data must stay alive
        // during the call, which a local variable ensures here.
        Notify(*key, Display::kEventServerRecord, reinterpret_cast<intptr_t>(&data));
    }
    const char* format = "%m/%d/%y %H:%M:%S";
    // These rows show date and time, where rows from live events show the time alone. The 32
    // eights are formatted as three, three and the remaining 26.
    EXPECT_EQ(List(*dropped).m_rows,
              (std::vector<std::string>{
                  "(406)555-1212|" + At(86400, format) + "|" + At(90000, format),
                  "(888)888-" + std::string(26, '8') + "|" + At(0, format) + "|" + At(0, format)}));
    // The ringing queue has the right group but the wrong type, and the other dropped queue the
    // wrong group. Both conditions have to hold.
    EXPECT_TRUE(List(*ringing).m_rows.empty());
    EXPECT_TRUE(List(*other).m_rows.empty());

    // A record shorter than its header adds nothing.
    data.datagram.resize(12);
    Notify(*dropped, Display::kEventServerRecord, reinterpret_cast<intptr_t>(&data));
    EXPECT_EQ(List(*dropped).m_rows.size(), 2U);
}

TEST_F(CCallQueueKeysTest, CommandKeysTellTheirGroupsDisplayKeys) {
    auto answer = std::make_unique<CE911CallQueueAnswer>();
    auto clear = std::make_unique<CE911CallQueueClear>();
    auto refresh = std::make_unique<CE911DroppedCallRefresh>();
    answer->m_nGroup = 7;
    clear->m_nGroup = 8;
    refresh->m_nGroup = 9;
    std::vector<std::pair<std::unique_ptr<CData>, std::string>> cases;
    cases.emplace_back(std::move(answer), "H129:20,7+src");
    cases.emplace_back(std::move(clear), "H129:18,8+src");
    cases.emplace_back(std::move(refresh), "H129:32,9+src");
    for (auto& [data, expected] : cases) {
        SCOPED_TRACE(expected);
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data)));
        key->CreateHandler(0);
        // Empties the recorder, so what the creation of the key may have notified does not count.
        TakeNotifications();
        key->GetHandler()->OnKey(key->GetKeyView(), 1, nullptr, 1);
        key->GetHandler()->OnKey(key->GetKeyView(), 0, nullptr, 1);
        // One entry for press and release together. It names display type 129, the event, the
        // key's group and that a source was passed.
        EXPECT_EQ(TakeNotifications(), std::vector<std::string>{expected});
        // The command keys only send. A display event of their own group returns 0 and is left to
        // the displays.
        EXPECT_EQ(key->GetHandler()->OnNotify(Display::kFunctionType, 20, 7, nullptr), 0);
    }
}

TEST_F(CCallQueueKeysTest, RingBackKeyGoesToTheDisplayItsTypeNamesAndNotWhileOnLine) {
    for (const auto& [type, expected] : {std::pair{E911_RING_BACK_FROM_ANI_DISPLAY, "H133:21,4+src"},
                                         std::pair{E911_RING_BACK_FROM_CALL_QUEUE, "H129:21,4+src"}}) {
        SCOPED_TRACE(expected);
        auto data = std::make_unique<CE911CallRingBack>();
        data->m_nGroup = 4;
        data->m_nRingBackType = type;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data)));
        key->CreateHandler(0);
        // Checks the handler's class first, because the calls below go through the general
        // interface and would not show that another handler was made.
        ASSERT_NE(dynamic_cast<CE911RingBackHndlr*>(key->GetHandler()), nullptr);
        TakeNotifications();
        int press = 1;
        ASSERT_EQ(key->GetHandler()->CanPress(press), 1);
        key->GetHandler()->OnKey(key->GetKeyView(), 1, nullptr, 1);
        // The type in the data picks the receiver: 133 for the ANI display and 129 for the call
        // queue, both with event 21 and group 4.
        EXPECT_EQ(TakeNotifications(), std::vector<std::string>{expected});
    }

    auto key =
        std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::make_unique<CE911CallRingBack>()));
    key->CreateHandler(0);
    PutOnLine(Line("P0"));
    // Tells the manager that P0 was taken, after the line's own state was set. The ring back key
    // checks for a line on line at this position.
    Manager().Lines().OnLineTaken("P0");
    int press = 1;
    int release = 0;
    EXPECT_EQ(key->GetHandler()->CanPress(press), 0);
    // The release is still allowed and adds no message, so a refused press yields 1607 exactly
    // once.
    EXPECT_EQ(key->GetHandler()->CanPress(release), 1);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1607});
}

TEST_F(CCallQueueKeysTest, RefreshAsksTheServerOnlyForAnEmptyDroppedQueueOfTheGroup) {
    auto ringing = Queue(E911_QUEUE_RINGING, 2);
    auto dropped = Queue(E911_QUEUE_DROPPED, 2, 7);
    Notify(*ringing, Display::kEventRefreshDropped, 2);
    Notify(*dropped, Display::kEventRefreshDropped, 2);
    // The ringing queue answers 1633 because it is not a dropped queue. The dropped queue answers
    // 1644 because the server cannot be asked.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1633, 1644})) << "no server link";

    Link();
    // A link that exists but is not logged in counts the same as none, so 1644 is given again.
    m_link.loggedIn = false;
    Notify(*dropped, Display::kEventRefreshDropped, 2);
    m_link.loggedIn = true;
    List(*dropped).Put("(406)555-1212");
    // The server is reachable now, but the list is not empty. A refresh would add its calls again,
    // so it is refused with 1655.
    Notify(*dropped, Display::kEventRefreshDropped, 2);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1633, 1644, 1644, 1655}));
    EXPECT_TRUE(m_link.sent.empty());

    List(*dropped).DeleteRow(0);
    Notify(*dropped, Display::kEventRefreshDropped, 3);
    EXPECT_TRUE(m_link.sent.empty()) << "another group's key";
    Notify(*dropped, Display::kEventRefreshDropped, 2);
    // Four integers, lowest byte first: type 14, a payload length of 8, group 2 and the age of 7
    // days given to Queue() above.
    EXPECT_EQ(m_link.sent, (std::vector<Bytes>{{14, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0}}));
    EXPECT_EQ(m_messages.m_codes.size(), 4U);
}

TEST_F(CCallQueueKeysTest, AClearedCallGoesToTheServerOnce) {
    Link();
    auto dropped = Queue(E911_QUEUE_DROPPED);
    List(*dropped).Put("(406)555-1212");
    List(*dropped).Put("(406)555-1212");
    List(*dropped).m_nSelected = 0;
    Notify(*dropped, Display::kEventClearSelected, 1);
    EXPECT_TRUE(List(*dropped).m_rows.empty());
    // Both rows of the caller are removed, and the positions are told once per row. The server
    // hears of the caller a single time.
    EXPECT_EQ(Clears().size(), 2U);
    ASSERT_EQ(m_link.SentTypes(), std::vector<int32_t>{13});
    const Bytes& queued = m_link.sent[0];
    // The server gets the plain digits without brackets or dash, from byte 8 on, and a zero after
    // the tenth.
    EXPECT_EQ(std::string(queued.begin() + 8, queued.begin() + 18), "4065551212");
    EXPECT_EQ(queued[18], 0);
}

TEST_F(CCallQueueKeysTest, InDemoModeARingBackDialsAsSoonAsTheLineIsSeized) {
    // This test sends no line status event by hand, so a host that delivers notifications is
    // needed for the seized line's change to reach the queue.
    CRegistryKeyHost registry;
    CKeyHandlerHostGuard real{&registry};
    ThePositionState().SetState(PS_DEMO_MODE);
    // Without this setting there is no area code to compare the number with. The fixture's
    // destructor restores the old value.
    TheCardTable().m_qelInfo.m_strPsapAreaCode.clear();
    auto dropped = Queue(E911_QUEUE_DROPPED);
    List(*dropped).Put("(406)555-1212");
    List(*dropped).m_nSelected = 0;
    CE911CallRingBack data;
    data.m_strLineGroup = "Admin";
    data.m_strPrefix = "8";

    Notify(*dropped, Display::kEventRingBack, 1, static_cast<const CData*>(&data));
    // Without a PSAP area code the number goes whole after a 1.
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "81(406)555-1212");
    // Seizing and dialling both took place within the one Notify() call, so nothing is left
    // waiting for a later status event.
    EXPECT_FALSE(Handler(*dropped).GetRingBack().IsPending());
    EXPECT_TRUE(m_messages.m_codes.empty());
}
