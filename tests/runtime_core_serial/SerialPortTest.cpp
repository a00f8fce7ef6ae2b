/*
 * Runs serial ports over pseudo-terminals, so that opening, line settings, reads, writes and
 * hangups go through real tty devices. A test maps a COM number to the slave in a temporary root's
 * profile, claims an entry of the port table, gives its port parameters and then calls
 * OpenConfigured. From there the master end plays the equipment, through Send, Receive and Hangup.
 * Incoming bytes and a lost line are noticed while the event loop runs, so most tests pump it
 * before they check what the port did.
 */
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/CRootFolder.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "tests/runtime_core_serial/CPtyPair.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A root whose kelvont.ini maps COM numbers to pseudo-terminal slaves.
class SerialPortTest : public testing::Test {
protected:
    // Rewrites the profile from the whole map, so earlier entries survive. A second call for the
    // same COM number replaces its device, which is how a test moves a port to another line.
    void MapCom(int com, const std::string& device) {
        m_devices[com] = device;
        WriteSerialProfile(m_root.Path(), m_devices);
    }
    // Months count from 0 and years from 1900 in std::tm, so 1 is February and 101 is 2001.
    static std::tm At090507On3Feb2001() {
        std::tm t{};
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 7;
        t.tm_mday = 3;
        t.tm_mon = 1;
        t.tm_year = 101;
        return t;
    }
    static void Pump(int ms = 30) { PumpEvents(ms); }
    // The recorder port of the table on COM 1, claimed and set up as the
    // external recorder key does.
    CSerialPort* ClaimRecorder(CSerialPortTable& table, std::vector<std::string>* shown = nullptr) {
        // The order matters to callers: find, claim, then set up, all before OpenConfigured. A
        // null result means the number had no recorder entry or the claim failed.
        CSerialPortTable::SEntry* entry = table.FindSerialPort(CSerialPort::kRecorder, 1);
        if (entry == nullptr || !table.Claim(*entry)) {
            return nullptr;
        }
        entry->port->SetParams(1, 2400, 8, CSerialPort::kParityNone, CSerialPort::kOneStopBit, nullptr);
        // The handler keeps the pointer `shown`, so the vector must live as long as the port can
        // deliver. The text is copied by its fixed size, not up to a terminating zero.
        entry->port->SetReceiveMode(0, [shown](int type, int event, int, const char* text) {
            if (shown != nullptr && type == 45 && event == 34) {
                shown->emplace_back(text, CSerialPort::kDisplaySize);
            }
        });
        return entry->port;
    }

    // The guard takes its path from m_root, so m_root must be declared before it; destruction then
    // runs in reverse and the guard goes first.
    std::map<int, std::string> m_devices;
    CTempDir m_root;
    CRootFolderGuard m_guard{m_root.Path()};
    CPtyPair m_line;
};

// One decimal digit a byte: 0x18 leads 09 05 07 as hour, minute, second, 0x19 leads 02 03 01 as
// month, day, two-digit year, and 0x3F ends the 15 bytes.
const Bytes kTimeAndDate{0x18, 0, 9, 0, 5, 0, 7, 0x19, 0, 2, 0, 3, 0, 1, 0x3F};

}  // namespace

// The recorder gets the time and date when its port opens, at each resume
// and when the operator sets the clock.
TEST_F(SerialPortTest, RecorderGetsTheTimeAndDateAtOpenResumeAndClockSet) {
    ASSERT_TRUE(m_line.IsValid());
    MapCom(1, m_line.SlavePath());
    CSerialPortTable table;
    // The clock must be fixed before OpenConfigured, because opening the port already sends the
    // time.
    table.SetClock(&At090507On3Feb2001);
    ASSERT_NE(ClaimRecorder(table), nullptr);

    table.OpenConfigured();
    EXPECT_EQ(m_line.Receive(kTimeAndDate.size()), kTimeAndDate);
    table.PauseAll();
    table.ResumeAll();
    EXPECT_EQ(m_line.Receive(kTimeAndDate.size()), kTimeAndDate);
    table.SendTimeAndDateToRecorders();
    EXPECT_EQ(m_line.Receive(kTimeAndDate.size()), kTimeAndDate);
    // Each Receive above stops at 15 bytes, so a message sent twice would still pass there. This
    // last read finds such a surplus.
    Pump();
    EXPECT_TRUE(m_line.Receive(1, 100).empty()) << "nothing more";
}

// The recorder's display text, parsed as it arrives.
TEST_F(SerialPortTest, RecorderDisplayParsedThroughTheLine) {
    ASSERT_TRUE(m_line.IsValid());
    MapCom(1, m_line.SlavePath());
    CSerialPortTable table;
    table.SetClock(&At090507On3Feb2001);
    std::vector<std::string> shown;
    CSerialPort* port = ClaimRecorder(table, &shown);
    ASSERT_NE(port, nullptr);
    table.OpenConfigured();
    m_line.Receive(kTimeAndDate.size());

    const std::string blank = std::string(16, ' ') + "\r\n" + std::string(16, ' ');
    struct Case {
        const char* name;
        std::vector<Bytes> chunks;  // sent with the event loop run between
        std::vector<std::string> delivered;
    };
    const Bytes twoLines{0x02, 'S', 'T', 'A', 'T', 'U', 'S', '1', 0x0D, 0x0A,
                         'C',  'H', 'A', 'N', 'N', 'E', 'L', '2', 0x0D, 0x0A};
    const std::string twoLinesShown = "STATUS1\r\nCHANNEL2" + blank.substr(17);
    const std::vector<Case> cases = {
        {"two lines, delivered on the second LF", {twoLines}, {twoLinesShown}},
        {"the same over chunks",
         {Bytes(twoLines.begin(), twoLines.begin() + 3), Bytes(twoLines.begin() + 3, twoLines.begin() + 9),
          Bytes(twoLines.begin() + 9, twoLines.end() - 1), Bytes(twoLines.end() - 1, twoLines.end())},
         {twoLinesShown}},
        {"positioned text in line 2, delivered at the chunk's end",
         {{0x00, 0xC3, 'A', 'B'}},
         {blank.substr(0, 21) + "AB" + blank.substr(23)}},
        {"clear without delivery", {{0x02, 'A', 'B', 0x00, 0x01}}, {}},
        {"text past the buffer dropped at its end",
         {{0x00, 0xCF}, Bytes(40, 'X')},
         {blank, blank.substr(0, 33) + "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the handler of ClaimRecorder, this one takes deliveries of every type and event,
        // so an unexpected one fails the case too.
        port->SetReceiveMode(0, [&shown](int, int, int, const char* text) {
            shown.emplace_back(text, CSerialPort::kDisplaySize);
        });
        // The cases share one port, so the display is cleared first. `shown` is emptied after the
        // pump, so that nothing from this preparation counts.
        m_line.Send({0x00, 0x01});
        Pump(40);
        shown.clear();
        for (const Bytes& chunk : c.chunks) {
            m_line.Send(chunk);
            // Running the loop here lets the port read this chunk before the next is sent; without
            // it, chunks could merge into one read.
            Pump(40);
        }
        EXPECT_EQ(shown, c.delivered);
    }
}

// Every line setting the keys can ask for reaches the device. A
// pseudo-terminal holds the rate and the stop bits; it always carries 8
// bits without parity, so those two are read back from the port.
TEST_F(SerialPortTest, LineSettingsReachTheDevice) {
    ASSERT_TRUE(m_line.IsValid());
    MapCom(3, m_line.SlavePath());
    struct Case {
        int baud;
        speed_t speed;
        uint8_t dataBits;
        uint8_t parity;
        uint8_t stopBits;
    };
    const Case cases[] = {
        {300, B300, 7, CSerialPort::kParityNone, CSerialPort::kOneStopBit},
        {1200, B1200, 8, CSerialPort::kParityEven, CSerialPort::kTwoStopBits},
        {4800, B4800, 8, CSerialPort::kParityOdd, CSerialPort::kOneStopBit},
        {9600, B9600, 7, CSerialPort::kParityEven, CSerialPort::kOneStopBit},
        {19200, B19200, 8, CSerialPort::kParityNone, CSerialPort::kTwoStopBits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        CSerialPortTable table;
        CSerialPortTable::SEntry* entry = table.FindSerialPort(CSerialPort::kOutput, 3);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(table.Claim(*entry));
        entry->port->SetParams(3, c.baud, c.dataBits, c.parity, c.stopBits, nullptr);
        table.OpenConfigured();
        ASSERT_TRUE(entry->port->IsOpen());
        termios t{};
        // Both ends of a Linux pseudo-terminal share one set of terminal settings, so the master
        // shows what the port set on the slave.
        ASSERT_EQ(tcgetattr(m_line.Master(), &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(entry->port->DataBits(), c.dataBits);
        EXPECT_EQ(entry->port->ParityMode(), c.parity);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stopBits == CSerialPort::kTwoStopBits);
        // The table has one claim on this entry, so this release closes the device and the next
        // case opens it afresh. The entry stays usable afterwards.
        table.Release(*entry);
        EXPECT_FALSE(entry->port->IsOpen());
    }
}

// A COM number belongs to one kind; users share its port by count, and the
// last one closes it.
TEST_F(SerialPortTest, ComNumbersBelongToOneKindAndTheLastUserCloses) {
    ASSERT_TRUE(m_line.IsValid());
    MapCom(2, m_line.SlavePath());
    CSerialPortTable table;
    bool first = false;
    CSerialPortTable::SEntry* cad = table.Acquire(
        CSerialPort::kCad, {2, 9600, 8, CSerialPort::kParityNone, CSerialPort::kOneStopBit}, nullptr, &first);
    ASSERT_NE(cad, nullptr);
    EXPECT_TRUE(first);
    EXPECT_EQ(cad->port->ComNumber(), 2);
    EXPECT_EQ(cad->port->BaudRate(), 9600);
    // The refused call must not count as a user, or the two releases below would leave the port
    // open.
    EXPECT_EQ(table.Acquire(CSerialPort::kOutput, {2, 300}, nullptr), nullptr) << "COM2 is a CAD line";
    CSerialPortTable::SEntry* again = table.Acquire(CSerialPort::kCad, {2, 300}, nullptr, &first);
    ASSERT_EQ(again, cad);
    EXPECT_FALSE(first) << "the second user finds it set up";
    EXPECT_EQ(cad->port->BaudRate(), 9600) << "and keeps the first user's line";
    EXPECT_NE(table.FindSerialPort(CSerialPort::kCad, 4), cad);
    // COM numbers start at 1, so 0 finds no entry.
    EXPECT_EQ(table.FindSerialPort(CSerialPort::kRecorder, 0), nullptr);

    table.OpenConfigured();
    ASSERT_TRUE(cad->port->IsOpen());
    // Two successful Acquire calls need two releases: the first leaves the port open for the other
    // user, the second closes it.
    table.Release(*cad);
    EXPECT_TRUE(cad->port->IsOpen());
    table.Release(*cad);
    EXPECT_FALSE(cad->port->IsOpen());
    EXPECT_NE(table.FindSerialPort(CSerialPort::kOutput, 2), nullptr) << "a freed COM number is anyone's";
}

// Where COM n is: the profile's device path, else /dev/ttyS(n-1); a value
// that is no absolute path is refused.
TEST_F(SerialPortTest, ComDevicesFromTheProfile) {
    MapCom(2, "/dev/ttyUSB0");
    MapCom(3, "ttyUSB1");
    CLogCapture log;
    EXPECT_EQ(CSerialPortTable::DeviceForCom(1), "/dev/ttyS0");
    EXPECT_EQ(CSerialPortTable::DeviceForCom(2), "/dev/ttyUSB0");
    EXPECT_EQ(CSerialPortTable::DeviceForCom(3), "");
    // The relative path of COM3 accounts for the single log line. The log is taken before COM0 is
    // asked for, so that call is not covered by the count.
    EXPECT_EQ(log.Take().size(), 1U);
    EXPECT_EQ(CSerialPortTable::DeviceForCom(0), "");
}

// A flood is read in chunks of at most 255 bytes, nothing lost, and the
// event loop keeps serving timers in between.
TEST_F(SerialPortTest, FloodIsReadInChunksWhileTimersTick) {
    ASSERT_TRUE(m_line.IsValid());
    MapCom(2, m_line.SlavePath());
    CSerialPortTable table;
    CSerialPortTable::SEntry* cad = table.FindSerialPort(CSerialPort::kCad, 2);
    ASSERT_NE(cad, nullptr);
    table.Claim(*cad);
    size_t total = 0;
    int largest = 0;
    int calls = 0;
    cad->port->SetParams(2, 19200, 8, CSerialPort::kParityNone, CSerialPort::kOneStopBit,
                         [&](CSerialPort&, const uint8_t*, int count) {
                             total += static_cast<size_t>(count);
                             largest = std::max(largest, count);
                             ++calls;
                         });
    table.OpenConfigured();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);

    const size_t flood = 200 * 1024;
    m_line.Send(Bytes(flood, 0xA5));
    QElapsedTimer elapsed;
    elapsed.start();
    // The time limit turns lost bytes into a failed total instead of an endless loop.
    while (total < flood && elapsed.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(total, flood);
    EXPECT_LE(largest, 255);
    // 204800 bytes at no more than 255 a call need many calls: 204800 / 255 gives 803, and the
    // check asks for at least that.
    EXPECT_GT(calls, static_cast<int>(flood / 255) - 1);
    EXPECT_GT(ticks, 0) << "the timer ticked while the flood was read";
}

// A line that goes away closes its port with one log line; writes give 0,
// nothing spins, and the next resume opens it again.
TEST_F(SerialPortTest, VanishedLineClosesAndTheNextResumeReopens) {
    ASSERT_TRUE(m_line.IsValid());
    MapCom(2, m_line.SlavePath());
    CSerialPortTable table;
    CSerialPortTable::SEntry* out = table.FindSerialPort(CSerialPort::kOutput, 2);
    ASSERT_NE(out, nullptr);
    table.Claim(*out);
    out->port->SetParams(2, 9600, 8, CSerialPort::kParityNone, CSerialPort::kOneStopBit, nullptr);
    table.OpenConfigured();
    ASSERT_TRUE(out->port->IsOpen());
    const uint8_t hello[] = {'h', 'i'};
    // Write answers 1 for success, not the number of bytes: two bytes go out here.
    EXPECT_EQ(out->port->Write(hello, 2), 1);
    EXPECT_EQ(m_line.Receive(2), (Bytes{'h', 'i'}));

    CLogCapture log;
    m_line.Hangup();
    Pump(100);
    EXPECT_FALSE(out->port->IsOpen());
    EXPECT_TRUE(out->port->WasLost());
    // Take also empties the capture, so the later check sees just the lines logged after this one.
    EXPECT_EQ(log.Take().size(), 1U);
    EXPECT_EQ(out->port->Write(hello, 2), 0);
    Pump(50);
    EXPECT_TRUE(log.Take().empty()) << "no further lines";

    CPtyPair replacement;
    ASSERT_TRUE(replacement.IsValid());
    // The new pair has a slave path of its own. The profile is changed before the pause and
    // resume, because the resume opens the device it names then.
    MapCom(2, replacement.SlavePath());
    table.PauseAll();
    table.ResumeAll();
    ASSERT_TRUE(out->port->IsOpen());
    EXPECT_EQ(out->port->Write(hello, 2), 1);
    EXPECT_EQ(replacement.Receive(2), (Bytes{'h', 'i'}));

    // Gone again, found only by the next pause and write, before the event
    // loop ran: the port closes there and nothing breaks.
    replacement.Hangup();
    table.PauseAll();
    EXPECT_EQ(out->port->Write(hello, 2), 0);
    EXPECT_FALSE(out->port->IsOpen());
    table.CloseAll();
}
