#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class CDiagTextRing;
class CInternalRecorder;
class CNetworkManagerDlg;
class CPhoneLine;
class CPhoneLineManager;

// What the call handlers ask of the program around them besides the line
// controller's services (the control peer and the server link): the
// internal recorder and the log printer's text ring (each null while the
// program has none), the line status report to the server and the main
// frame's ringing state. Main thread only.
class CPhoneCallHost {
public:
    virtual ~CPhoneCallHost() = default;
    virtual CInternalRecorder* GetInternalRecorder() { return nullptr; }
    virtual CDiagTextRing* GetLogPrinterRing() { return nullptr; }
    // The line of the key sends its state to the network server.
    virtual void SendLineStatusToServer(uint16_t /*lineKey*/) {}
    // The main frame takes its ringing state from the line controller.
    virtual void RefreshRinging() {}
};

// The main frame's handlers of a telephone call's course: a line's state
// (32884), the ALI data of an E911 call (32909), an abandoned E911 call
// (32910) and the answer and release times a position reported (32911).
// They keep the line objects, the call recording, the telephone and E911
// keys, the local control peer, the network server and the log printer up
// to date. The parameter carries the line key (line index × 256 + card
// index) in its low word, the state in byte 2 and the position concerned
// in byte 3. Main thread only.
class CPhoneCallHandlers {
public:
    // Line values told to the telephone keys.
    static constexpr int kValueOnLineHere = 2;
    static constexpr int kValueIdle = 3;
    static constexpr int kValueOnHold = 4;
    static constexpr int kValueOnLineElsewhere = 5;
    // The record files of the program folder.
    static constexpr const char* kAbandonedCallFile = "AbandonedCallInfo.dat";

    CPhoneCallHandlers(CPhoneCallHost& parts, CPhoneLineManager& manager);

    // 32884 "Phone Line Status".
    void OnLineStatus(intptr_t param);
    // 32909 "ALI Data Received": a line key, or -1.
    void OnAliDataReceived(intptr_t param);
    // 32910 "Abandoned Call".
    void OnAbandonedCall(intptr_t param);
    // 32911 "Phone Event Time Set".
    void OnPhoneEventTimeSet(intptr_t param);

    // The line whose call the telephone recall recorder records; null when none.
    const CPhoneLine* GetRecordedLine() const { return m_pRecordedLine; }

private:
    enum class ERecording { Released, Taken, Held };

    void OnLineTakenStatus(CPhoneLine& line, uint16_t key, uint8_t position, bool wasIdle, int& value);
    void DecideRecording(CPhoneLine& line, ERecording kind);
    void RecordAnswerOrRelease(CPhoneLine& line, uint16_t key, bool answer);
    void SendCallRecord(const CPhoneLine& line);
    void SendAliData(CPhoneLine& line);
    void SendCallDetails(const CPhoneLine& line);
    void SendEndRecord();
    void SendAbandonedCallRecord(CPhoneLine* line, uint16_t key);
    void PrintE911Call(const CPhoneLine& line, bool dropped);
    std::string PositionNameOf(uint16_t address) const;
    CNetworkManagerDlg* NetworkLink() const;

    CPhoneCallHost& m_parts;
    CPhoneLineManager& m_manager;
    CPhoneLine* m_pRecordedLine = nullptr;  // not owned
};
