/*
 * Runs a serial line on Qt's event loop, with a queue for output and a small parser for a
 * recorder's display text. SetParams stores the settings that the next Open applies. Input goes
 * from readyRead through OnCommNotify and Read to the receive callback or, on a recorder without
 * one, to OnReceive and Deliver. Output goes from Write through m_pendingBlocks to StartNextBlock;
 * bytesWritten then starts the gap timer, whose timeout sends the next block. A device error stops
 * at Disconnect and keeps the closed device object, while CloseDevice goes on to release it.
 */
#include "runtime/core/serial/CSerialPort.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <string>

#include <QMetaObject>
#include <QSerialPort>
#include <QTimer>

#include "platform/Log.h"

namespace {

// Display parser states.
enum : int {
    kIdle = 0,
    kFirstLine = 1,
    kSecondLine = 2,
    kCrInFirstLine = 3,
    kCrInSecondLine = 4,
    kCommand = 5,
    kPositionedText = 6,
};

constexpr uint8_t kTimeFrame = 0x18;
constexpr uint8_t kDateFrame = 0x19;
constexpr uint8_t kEndFrame = 0x3F;
// The second line's first column comes after 16 characters and CR LF in the display buffer.
constexpr int kSecondLineStart = 18;

QSerialPort::Parity ToQtParity(uint8_t parity) {
    switch (parity) {
        case CSerialPort::kParityOdd:
            return QSerialPort::OddParity;
        case CSerialPort::kParityEven:
            return QSerialPort::EvenParity;
        default:
            return QSerialPort::NoParity;
    }
}

// Counts the device signals being handled, so a close from inside one
// leaves the device to the event loop.
class CSignalScope {
public:
    // A count and not a flag, because handlers can nest: a read inside the readyRead handler may
    // raise errorOccurred.
    explicit CSignalScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~CSignalScope() { --m_depth; }
    CSignalScope(const CSignalScope&) = delete;
    CSignalScope& operator=(const CSignalScope&) = delete;

private:
    int& m_depth;
};

// Unix 98 pseudo-terminal slaves have the majors 136 to 143.
bool IsPseudoTerminal(int fd) {
    struct stat info {};
    // st_rdev means something for device files alone, hence the S_ISCHR test before the majors are
    // compared.
    return fd >= 0 && fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) >= 136 &&
           major(info.st_rdev) <= 143;
}

}  // namespace

// The environment is held by reference and must outlive the port.
CSerialPort::CSerialPort(int kind, const SSerialEnvironment& environment)
    : m_nKind(kind), m_environment(environment) {
    ResetDisplay();
}

CSerialPort::~CSerialPort() {
    CloseDevice();
}

void CSerialPort::SetParams(int com, int baud, uint8_t dataBits, uint8_t parity, uint8_t stopBits,
                            SerialReceiveCallback callback) {
    m_nCom = com;
    m_nBaud = baud;
    m_nDataBits = dataBits;
    m_nParity = parity;
    m_nStopBits = stopBits;
    m_callback = std::move(callback);
}

bool CSerialPort::Open() {
    // An open port keeps its device and line settings; parameters set since then wait for the next
    // real open.
    if (m_bOpen) {
        return true;
    }
    const std::string device =
        m_nCom > 0 && m_environment.deviceFor ? m_environment.deviceFor(m_nCom) : std::string();
    if (device.empty()) {
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(QString::fromStdString(device));
    port->setReadBufferSize(kBufferSize);
    if (!port->open(QIODevice::ReadWrite)) {
        LogLine("Serial port COM" + std::to_string(m_nCom) + " (" + device +
                ") cannot be opened: " + port->errorString().toStdString());
        return false;
    }
    // Stored before the settings are applied because ApplyLineSettings works on m_port. It reports
    // a refusal by closing the device, which is what the isOpen test looks for.
    m_port = std::move(port);
    ApplyLineSettings();
    if (!m_port->isOpen()) {
        m_port.reset();
        return false;
    }
    m_gapTimer = std::make_unique<QTimer>();
    m_gapTimer->setSingleShot(true);
    m_gapTimer->setInterval(kWriteGapMs);
    QObject::connect(m_gapTimer.get(), &QTimer::timeout, [this] {
        m_bBlockInFlight = false;
        StartNextBlock();
    });
    // The signals are connected after the line settings, so a refused setting is handled in
    // ApplyLineSettings and does not reach OnDeviceError.
    QObject::connect(m_port.get(), &QSerialPort::readyRead, [this] {
        CSignalScope scope(m_nSignalDepth);
        OnCommNotify();
    });
    QObject::connect(m_port.get(), &QSerialPort::bytesWritten, [this](qint64) {
        CSignalScope scope(m_nSignalDepth);
        OnBytesWritten();
    });
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
        CSignalScope scope(m_nSignalDepth);
        OnDeviceError(static_cast<int>(error));
    });
    m_bOpen = true;
    m_bPaused = false;
    m_bLost = false;
    // A pseudo-terminal has no modem lines; the refusal changes nothing.
    m_port->setDataTerminalReady(true);
    m_port->clearError();
    // Fetches bytes that arrived before readyRead was connected. The receive callback may close
    // the port during this call, so the result is m_bOpen and not a plain true.
    OnCommNotify();
    return m_bOpen;
}

void CSerialPort::ApplyLineSettings() {
    if (!m_port->setBaudRate(m_nBaud) || !m_port->setFlowControl(QSerialPort::NoFlowControl)) {
        LogLine("Serial port COM" + std::to_string(m_nCom) +
                " refuses its line settings: " + m_port->errorString().toStdString());
        m_port->close();
        return;
    }
    // Each setting is tried, so a device that refuses one still takes the
    // others.
    const bool dataBits = m_port->setDataBits(static_cast<QSerialPort::DataBits>(m_nDataBits));
    const bool parity = m_port->setParity(ToQtParity(m_nParity));
    const bool stopBits =
        m_port->setStopBits(m_nStopBits == kTwoStopBits ? QSerialPort::TwoStop : QSerialPort::OneStop);
    if (dataBits && parity && stopBits) {
        return;
    }
    if (IsPseudoTerminal(static_cast<int>(m_port->handle()))) {
        // A pseudo-terminal (a test line, a bridge to a network device)
        // carries bytes without framing: it always reads back 8 bits
        // without parity, and the bytes pass all the same.
        LogLine("Serial port COM" + std::to_string(m_nCom) +
                " is a pseudo-terminal: it carries bytes as 8 bits without parity");
        m_port->clearError();
        return;
    }
    LogLine("Serial port COM" + std::to_string(m_nCom) +
            " refuses its line settings: " + m_port->errorString().toStdString());
    m_port->close();
}

void CSerialPort::Close() {
    if (m_bOpen) {
        // Done while the device is still open, since lowering DTR and dropping the buffers need
        // it.
        Pause(true);
    }
    CloseDevice();
    // Cleared after the close, because a device error during the pause above would have set it.
    m_bLost = false;
    m_callback = nullptr;
    m_nCom = 0;
    if (m_nKind == kRecorder) {
        // Set before ResetDisplay, which puts the CR LF back between the two lines in mode 0
        // alone.
        m_nReceiveMode = 0;
        m_displayHandler = nullptr;
        ResetDisplay();
        m_nState = kIdle;
    }
}

void CSerialPort::Disconnect() {
    m_bOpen = false;
    m_bPaused = false;
    m_bBlockInFlight = false;
    m_pendingBlocks.clear();
    if (m_gapTimer) {
        m_gapTimer->stop();
    }
    if (m_port) {
        // The signals are cut before the close, so nothing the close raises comes back into this
        // object.
        QObject::disconnect(m_port.get(), nullptr, nullptr, nullptr);
        m_port->close();
    }
}

void CSerialPort::CloseDevice() {
    Disconnect();
    m_gapTimer.reset();
    if (m_port) {
        if (m_nSignalDepth > 0) {
            // Closed from one of the device's own signals: it goes once the
            // event loop is back.
            m_port.release()->deleteLater();
        } else {
            m_port.reset();
        }
    }
}

void CSerialPort::Pause(bool pause) {
    if (!m_bOpen) {
        return;
    }
    m_pendingBlocks.clear();
    m_gapTimer->stop();
    // Must go with the stopped timer: with the flag left set and no timeout to come,
    // StartNextBlock would return early for good.
    m_bBlockInFlight = false;
    m_port->clear(QSerialPort::AllDirections);
    if (pause) {
        m_port->setDataTerminalReady(false);
        m_bPaused = true;
    } else {
        m_bPaused = false;
        m_port->setDataTerminalReady(true);
        if (m_nKind == kRecorder) {
            // The queue was emptied above, so blocks from before the resume do not go out ahead of
            // these frames.
            SendTimeAndDate();
        }
    }
    m_port->clearError();
}

int CSerialPort::WriteByte(uint8_t byte) {
    return Write(&byte, 1);
}

int CSerialPort::Write(const uint8_t* bytes, int count) {
    if (!m_bOpen || count <= 0) {
        return 0;
    }
    // The bytes are copied, so the caller's buffer may go as soon as Write returns.
    m_pendingBlocks.emplace_back(bytes, bytes + count);
    StartNextBlock();
    // Sending can raise a device error that closes the port, so m_bOpen is looked at again. A 1
    // does not mean the bytes are out: the block may still be waiting for a gap.
    return m_bOpen ? 1 : 0;
}

void CSerialPort::StartNextBlock() {
    if (!m_bOpen || m_bBlockInFlight || m_pendingBlocks.empty()) {
        return;
    }
    // Taken out of the queue before the write, since an error raised by the write runs Disconnect,
    // which empties the queue.
    const std::vector<uint8_t> block = std::move(m_pendingBlocks.front());
    m_pendingBlocks.pop_front();
    const qint64 written =
        m_port->write(reinterpret_cast<const char*>(block.data()), static_cast<qint64>(block.size()));
    if (written != static_cast<qint64>(block.size())) {
        LogLine("Serial port COM" + std::to_string(m_nCom) + " refused " + std::to_string(block.size()) +
                " bytes");
        return;
    }
    m_bBlockInFlight = true;
    // With nothing left in the device's buffer the gap can start now; otherwise OnBytesWritten
    // starts it.
    if (m_port->bytesToWrite() == 0) {
        m_gapTimer->start();
    }
}

void CSerialPort::OnBytesWritten() {
    // The signal can come several times for one block. The gap starts when the last byte has left
    // the buffer, and a running gap is not started over.
    if (m_bBlockInFlight && m_port && m_port->bytesToWrite() == 0 && !m_gapTimer->isActive()) {
        m_gapTimer->start();
    }
}

int CSerialPort::Read(uint8_t* buffer, int maximum) {
    if (!m_bOpen || m_bPaused || maximum <= 0) {
        return 0;
    }
    const qint64 read = m_port->read(reinterpret_cast<char*>(buffer), maximum);
    // A read error, reported as a negative count, looks like "nothing waits" to the caller.
    return read > 0 ? static_cast<int>(read) : 0;
}

void CSerialPort::OnCommNotify() {
    if (!m_bOpen || m_bDraining) {
        return;
    }
    if (m_bPaused) {
        // Read returns 0 while paused, so input is thrown away here rather than left to appear
        // after the resume.
        m_port->readAll();
        return;
    }
    // What waits now is at most the bounded read buffer: it is drained in
    // chunks, and the device's next signal comes from the event loop, so a
    // flood never holds the main thread.
    m_bDraining = true;
    std::array<uint8_t, kChunk> chunk{};
    // Tested again after each chunk because the callback may have closed the port. A pause from
    // the callback also ends the loop, as Read then returns 0.
    while (m_bOpen) {
        const int count = Read(chunk.data(), kChunk);
        if (count == 0) {
            break;
        }
        if (m_callback) {
            // The callback may close this port (its last key goes).
            SerialReceiveCallback callback = m_callback;
            // Called through the copy: Close sets m_callback to null, which would destroy the
            // function while it runs.
            callback(*this, chunk.data(), count);
        } else if (m_nKind == kRecorder) {
            OnReceive(chunk.data(), count);
        }
    }
    m_bDraining = false;
}

void CSerialPort::OnDeviceError(int error) {
    // clearError makes the device report NoError through the same signal; returning here keeps the
    // call below from going round in circles.
    if (error == QSerialPort::NoError || !m_port) {
        return;
    }
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError) {
        // Modem-line calls a pseudo-terminal refuses, time-outs: the port
        // stays usable.
        m_port->clearError();
        return;
    }
    LogLine("Serial port COM" + std::to_string(m_nCom) +
            " closed after a device error: " + m_port->errorString().toStdString());
    // The error may come from inside any call on the device (a pause, a
    // write): the device object stays, closed, until the port is opened
    // again or goes, so the caller's next call on it is harmless.
    Disconnect();
    // Stays set until Open succeeds or Close is called.
    m_bLost = true;
}

void CSerialPort::SetReceiveMode(int mode, RecorderDisplayHandler handler) {
    m_nReceiveMode = mode;
    m_displayHandler = std::move(handler);
    // Needs the new mode already stored, as the mode decides whether the blank display holds CR
    // LF. Index and state start over too, so half a text from before is forgotten.
    ResetDisplay();
    m_nIndex = 0;
    m_nState = kIdle;
}

void CSerialPort::ResetDisplay() {
    m_display.fill(' ');
    if (m_nReceiveMode == 0) {
        // Mode 0 keeps two lines of 16 characters in the 34 bytes: 0 to 15, CR LF at 16 and 17,
        // then 18 to 33.
        m_display[16] = '\r';
        m_display[17] = '\n';
    }
}

// Digits are sent as the values 0 to 9, not as characters. 14:05:09 gives 0x18, 1, 4, 0, 5, 0, 9;
// tm_mon 2, tm_mday 7 and tm_year 125 give 0x19, 0, 3, 0, 7, 2, 5.
std::array<std::array<uint8_t, 7>, 2> CSerialPort::TimeAndDateFrames(const std::tm& local) {
    const auto digits = [](int value) {
        return std::array<uint8_t, 2>{static_cast<uint8_t>(value / 10 % 10),
                                      static_cast<uint8_t>(value % 10)};
    };
    std::array<std::array<uint8_t, 7>, 2> frames{};
    const int fields[2][3] = {{local.tm_hour, local.tm_min, local.tm_sec},
                              {local.tm_mon + 1, local.tm_mday, (local.tm_year + 1900) % 100}};
    for (int f = 0; f < 2; ++f) {
        frames[f][0] = f == 0 ? kTimeFrame : kDateFrame;
        for (int i = 0; i < 3; ++i) {
            const auto pair = digits(fields[f][i]);
            frames[f][1 + 2 * i] = pair[0];
            frames[f][2 + 2 * i] = pair[1];
        }
    }
    return frames;
}

void CSerialPort::SendTimeAndDate() {
    if (m_nKind != kRecorder || m_nReceiveMode != 0 || !m_bOpen) {
        return;
    }
    std::tm local{};
    if (m_environment.localNow) {
        local = m_environment.localNow();
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &local);
    }
    for (const auto& frame : TimeAndDateFrames(local)) {
        // Each frame is a block of its own, so the write gap separates the time, the date and the
        // end byte.
        Write(frame.data(), static_cast<int>(frame.size()));
    }
    const uint8_t end = kEndFrame;
    Write(&end, 1);
}

// A state machine whose state and index outlive the call, so a text may be split over several
// batches. 0x02 starts a two-line text in which CR LF ends each line; 0x00 announces a command
// byte that blanks the display or sets a position for the text after it. Buffer cells that a text
// does not reach keep their old characters.
void CSerialPort::OnReceive(const uint8_t* bytes, int count) {
    if (m_nReceiveMode != 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b == 0x00 || b == 0x02) {
            if (m_nState == kPositionedText) {
                // Positioned text has no end mark of its own, so the start of the next sequence
                // hands it on.
                Deliver();
            }
            if (b == 0x02) {
                m_nState = kFirstLine;
                m_nIndex = 0;
            } else {
                m_nState = kCommand;
            }
        } else if (b == 0x0A) {
            if (m_nState == kCrInFirstLine) {
                // Both characters must fit: at index 32 they fill the last two cells, at 33 the
                // second would fall outside the buffer.
                if (m_nIndex < kDisplaySize - 1) {
                    m_display[m_nIndex++] = '\r';
                    m_display[m_nIndex++] = '\n';
                }
                m_nState = kSecondLine;
            } else if (m_nState == kCrInSecondLine) {
                Deliver();
                m_nState = kIdle;
            } else {
                m_nState = kIdle;
            }
        } else if (b == 0x0D) {
            // A CR counts inside a line alone. In the two states it leads to, bytes other than
            // 0x00, 0x02, CR and LF are skipped until the LF comes.
            m_nState = m_nState == kFirstLine    ? kCrInFirstLine
                       : m_nState == kSecondLine ? kCrInSecondLine
                                                 : kIdle;
        } else if (m_nState == kFirstLine || m_nState == kSecondLine || m_nState == kPositionedText) {
            // Characters past the 34th are dropped, while the state goes on so that the line end
            // is still recognised.
            if (m_nIndex < kDisplaySize) {
                m_display[m_nIndex++] = static_cast<char>(b);
            }
        } else if (m_nState == kCommand) {
            if (b == 0x01) {
                // Blanks the buffer without calling the handler, which sees the change with the
                // next text delivered.
                ResetDisplay();
                m_nIndex = 0;
                m_nState = kIdle;
            } else if (b >= 0x80 && b <= 0x8F) {
                // The low four bits are the column: 0x83 gives index 3.
                m_nIndex = b & 0x0F;
                m_nState = kPositionedText;
            } else if (b >= 0xC0 && b <= 0xCF) {
                // The same for the second line: 0xC3 gives 3 + 18 = 21.
                m_nIndex = (b & 0x0F) + kSecondLineStart;
                m_nState = kPositionedText;
            } else {
                m_nState = kIdle;
            }
        }
    }
    // Shows what has come so far. The state is kept, so characters in the next batch go on at
    // m_nIndex and the fuller text is delivered again.
    if (m_nState == kPositionedText) {
        Deliver();
    }
}

void CSerialPort::Deliver() {
    if (m_displayHandler) {
        // The text has no closing zero, so the handler must go by the fixed length of 34. It
        // points into the port's own buffer, which later bytes overwrite.
        m_displayHandler(kDisplayType, kDisplayEvent, m_nCom, m_display.data());
    }
}
