#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QSerialPort;
class QTimer;
class CSerialPort;

// What a port needs of the program around it: the device that stands for
// a COM number, and the local time sent to an external recorder.
struct SSerialEnvironment {
    // The device path of COM n; empty when COM n has none (the port then
    // stays closed).
    std::function<std::string(int com)> deviceFor;
    std::function<std::tm()> localNow;
};

// Bytes that arrived on a port, in chunks of at most 255.
// A line's COM number and settings, as CSerialPort::SetParams takes them.
struct SSerialLineSettings {
    int com = 0;
    int baud = 0;
    uint8_t dataBits = 8;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
};

using SerialReceiveCallback = std::function<void(CSerialPort& port, const uint8_t* bytes, int count)>;
// The external recorder's display text, handed on as a notification:
// function type, event, the port's COM number and the 34-character buffer.
using RecorderDisplayHandler = std::function<void(int type, int event, int com, const char* text)>;

// One COM port of a key function: the external recorder (kind 0), a CAD
// interface line (kind 1) or a serial output (kind 2). Everything runs on
// the main thread: the device's "ready to read" signal takes the place of a
// watcher thread, and each batch of input is drained before the event loop
// goes on, so the timers keep ticking under a flood. Writes are queued and
// sent by the event loop with a 20 ms gap after each block, so a slow line
// never freezes the screens.
class CSerialPort {
public:
    enum Kind : int { kRecorder = 0, kCad = 1, kOutput = 2 };
    enum Parity : uint8_t { kParityNone = 0, kParityOdd = 1, kParityEven = 2 };
    enum StopBits : uint8_t { kOneStopBit = 0, kTwoStopBits = 2 };

    static constexpr int kChunk = 255;
    static constexpr int kBufferSize = 4096;
    static constexpr int kDisplaySize = 34;
    static constexpr int kDisplayType = 45;
    static constexpr int kDisplayEvent = 34;
    static constexpr int kWriteGapMs = 20;

    CSerialPort(int kind, const SSerialEnvironment& environment);
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    int Kind() const { return m_nKind; }
    int ComNumber() const { return m_nCom; }
    int BaudRate() const { return m_nBaud; }
    uint8_t DataBits() const { return m_nDataBits; }
    uint8_t ParityMode() const { return m_nParity; }
    uint8_t StopBitMode() const { return m_nStopBits; }
    bool IsOpen() const { return m_bOpen; }
    // Closed by a device error (the adapter pulled, the line gone) rather
    // than by its users; opened again at the next resume.
    bool WasLost() const { return m_bLost; }

    // Kept for the next open.
    void SetParams(int com, int baud, uint8_t dataBits, uint8_t parity, uint8_t stopBits,
                   SerialReceiveCallback callback);
    // Drops the receive callback (its owner goes while others still use the
    // port).
    void ClearCallback() { m_callback = nullptr; }

    // Opens the COM number's device exclusively with the line settings,
    // raises DTR and reads what already waits; false (and closed) when the
    // device is missing, busy or refuses the settings.
    bool Open();
    // Pauses, closes and forgets the COM number and the callback; the
    // recorder's display state goes back to its start.
    void Close();
    // Pause (true): DTR down, input and output dropped, nothing read until
    // resumed. Resume (false): DTR up, reading again; the recorder gets the
    // time and date.
    void Pause(bool pause);
    bool IsPaused() const { return m_bPaused; }

    // One byte; 0 when the port is closed or the byte was refused.
    int WriteByte(uint8_t byte);
    // The bytes as one block; 0 when the port is closed or refused them,
    // else 1. A block queued behind another is sent after the other's gap.
    int Write(const uint8_t* bytes, int count);
    // What waits, at most `maximum` bytes; 0 when nothing waits.
    int Read(uint8_t* buffer, int maximum);

    // Kind 0: the recorder's display mode (its maker: 0 parses the display,
    // 1 drops the bytes) and where the display text goes; the display
    // buffer is blanked.
    void SetReceiveMode(int mode, RecorderDisplayHandler handler);
    bool HasReceiveHandler() const { return static_cast<bool>(m_displayHandler); }
    int ReceiveMode() const { return m_nReceiveMode; }
    // Kind 0 in receive mode 0: the three time and date frames.
    void SendTimeAndDate();
    // Kind 0: the recorder's bytes through the display parser.
    void OnReceive(const uint8_t* bytes, int count);

    // Reads what waits in chunks of at most 255 bytes and hands each to the
    // callback; the device's "ready to read" signal calls it.
    void OnCommNotify();

    // The three frames of the time and date for a local time.
    static std::array<std::array<uint8_t, 7>, 2> TimeAndDateFrames(const std::tm& local);

private:
    void ApplyLineSettings();
    void ResetDisplay();
    void Deliver();
    void OnDeviceError(int error);
    void StartNextBlock();
    void OnBytesWritten();
    // Closes the device and stops every queued write; the device object
    // stays.
    void Disconnect();
    void CloseDevice();

    int m_nKind;
    const SSerialEnvironment& m_environment;
    int m_nCom = 0;
    int m_nBaud = 2400;
    uint8_t m_nDataBits = 8;
    uint8_t m_nParity = kParityNone;
    uint8_t m_nStopBits = kOneStopBit;
    SerialReceiveCallback m_callback;
    std::unique_ptr<QSerialPort> m_port;
    std::unique_ptr<QTimer> m_gapTimer;
    bool m_bOpen = false;
    bool m_bPaused = false;
    bool m_bLost = false;
    bool m_bDraining = false;
    int m_nSignalDepth = 0;
    bool m_bBlockInFlight = false;
    std::deque<std::vector<uint8_t>> m_pendingBlocks;

    // Kind 0: the recorder display.
    int m_nReceiveMode = 0;
    RecorderDisplayHandler m_displayHandler;
    std::array<char, kDisplaySize> m_display{};
    int m_nIndex = 0;
    int m_nState = 0;
};
