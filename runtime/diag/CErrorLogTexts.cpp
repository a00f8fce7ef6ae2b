// The texts of the error codes, kept in five ranges of consecutive codes.

#include <array>
#include <span>

#include "runtime/diag/CErrorLog.h"

namespace {

// Codes 101 to 176, one text per code: the entry at index i belongs to code 101 + i, so "PIC Not
// Responding" at index 33 is code 134. A text inserted or removed in the middle moves the codes of
// those behind it, so new texts go at the end, together with the array size, the end code in
// kRanges and the limits in IsError. With fewer texts than the declared 76, the last entries would
// be null pointers.
constexpr std::array<const char*, 76> kTexts101 = {
    "Flash Memory Check Sum Error",
    "RAM Self Test Error",
    "CPLD Down Load Error",
    "DSP Down Load Error",
    "Serial EEPROM Check Sum Error",
    "Power Supply A Failed",
    "Power Supply B Failed",
    "DC Keying Card Not Present",
    "TRC Transmit Loop Test Failed",
    "TRC Receive Loop Test Failed",
    "TRC Logging Recorder Test Failed",
    "T1 Dual Port RAM Test Failed",
    "T1 Controller Failed",
    "PIC Volume RAM Test Failed",
    "TRI Receiver 1 Loop Test Failed",
    "TRI Receiver 2 Loop Test Failed",
    "TRI Receiver 3 Loop Test Failed",
    "TRI Logging Recorder Test Failed",
    "PC Dual Port RAM Test Failed",
    "DAM 1 Not Present",
    "DAM 2 Not Present",
    "DAM 3 Not Present",
    "Voter Not Present",
    "Boot Up Logon Timeout",
    "Configuration Request Timeout",
    "Load Configuration Timeout",
    "Configuration Programming Error",
    "Audio Slot Assignment Timeout",
    "Multiple SMPICs Detected",
    "CIC Device Driver Error",
    "CIC Not Responding",
    "Unknown PIC",
    "Incorrect Card Type In System",
    "PIC Not Responding",
    "Unknown Card In System",
    "Incorrect Card Type",
    "ADC Programming Error",
    "ADC T1 Loop Connector Test Failed",
    "ADC T1 Loop Connector Test Time Out",
    "Position Time Out At Initialization",
    "Programming File Mismatch",
    "Line 1 Side Tone Test Failed",
    "Line 2 Side Tone Test Failed",
    "Line 3 Side Tone Test Failed",
    "Line 4 Side Tone Test Failed",
    "Line 1 Caller ID Test Failed",
    "Line 2 Caller ID Test Failed",
    "Line 3 Caller ID TEST Failed",
    "Line 4 Caller ID Test Failed",
    "Line 1 Src, Line 2 Dest Failed",
    "Line 1 Src, Line 3 Dest Failed",
    "Line 1 Src, Line 4 Dest Failed",
    "Line 2 Src, Line 1 Dest Failed",
    "Line 2 Src, Line 3 Dest Failed",
    "Line 2 Src, Line 4 Dest Failed",
    "Line 3 Src, Line 1 Dest Failed",
    "Line 3 Src, Line 2 Dest Failed",
    "Line 3 Src, Line 4 Dest Failed",
    "Line 4 Src, Line 1 Dest Failed",
    "Line 4 Src, Line 2 Dest Failed",
    "Line 4 Src, Line 3 Dest Failed",
    "Battery Supply A Failed",
    "Battery Supply B Failed",
    "DSP 2 Down Load Failed",
    "QTI 1 Side Tone Test Failed",
    "QTI 2 Side Tone Test Failed",
    "QTI 3 Side Tone Test Failed",
    "QTI 4 Side Tone Test Failed",
    "QTI 1 Loop Start Test Failed",
    "QTI 2 Loop Start Test Failed",
    "QTI 3 Loop Start Test Failed",
    "QTI 4 Loop Start Test Failed",
    "CAM Codec 1 Init. Failed",
    "CAM Codec 2 Init. Failed",
    "CAM Codec 3 Init. Failed",
    "CAM Codec 4 Init. Failed",
};

// Codes 201 to 241, found by the same index rule. Some texts also occur in the first range, such
// as "Battery Supply A Failed" for both 162 and 233, so a text does not identify its code.
constexpr std::array<const char*, 41> kTexts201 = {
    "Card Does Not Respond",
    "DSP Timeout",
    "CPLD Error",
    "T1 Output Buffer Overflow",
    "T1 Input Buffer Overflow",
    "T1 Retry Count Exceeded",
    "GSC Output Buffer Overflow",
    "GSC Input Buffer Overflow",
    "GSC Retry Count Error",
    "DAB Clock Error Detected",
    "GSC Bus Error",
    "DC Keying Card Not Present",
    "No DC Keying Current",
    "Voter Interface Not Responding",
    "All Power In Cage Failed",
    "Channel Busy Timeout",
    "Channel Frequency Change Not Echoed",
    "R2 Mute Change Not Echoed",
    "Repeater Disable/Enable Not Echoed",
    "Voter Status Change Not Echoed",
    "Digital Audio Failure, Bus #",
    "PIC 1 Hz. Clock Error",
    "Diagnostics Printer Off Line",
    "Statistics Printer Off Line",
    "Lost T1 Communications",
    "Netclock Not Responding",
    "System Master PIC Not Found",
    "No SMPIC During Polling",
    "Server Not Responding",
    "Logging Rec. Using Local Disk",
    "Logging Rec. Local Disk Full",
    "DSP 2 Time Out",
    "Battery Supply A Failed",
    "Battery Supply B Failed",
    "ALI Request Queue Overflow",
    "ALI Link Not Responding",
    "ALI Modem Carrier Lost",
    "CAM +12 VDC Supply Over Voltage",
    "CAM +12 VDC Supply Under Voltage",
    "CAM -12 VDC Supply Over Voltage",
    "CAM -12 VDC Supply Under Voltage",
};

// Codes 301 to 319. For the first 17 entries the test number is the code less 300, so code 312 is
// test 12; the last two entries, 318 and 319, belong to no numbered test.
constexpr std::array<const char*, 19> kTexts301 = {
    "TDM Bus Error (Test #1)",
    "Tel. Talk In Audio Error (Test #2)",
    "Select Speaker Error (Test #3)",
    "Select Rec. Path 1 Error (Test #4)",
    "No Sel. Audio To Headset (Test #5)",
    "Select Rec. Path #2 Error (Test #6)",
    "Headset Mic. Circuit Error (Test #7)",
    "Dynamic Mic.Circuit Error (Test #8)",
    "Headset Mic. To Tel. Out Fail (Test #)",
    "Mon. Speaker 1 Error (Test #10)",
    "Headset Mic. To Recorder Error (Test #11)",
    "Unsel. Speaker Circuit Error (Test #12)",
    "Recorder Output Error (Test #13)",
    "Unsel. Audio To Headset Error (Test #14)",
    "Mon. Speaker 2 Error (Test #15)",
    "Phone Patch Circuit Error (Test #16)",
    "No Tel. Talk In Audio To Headset (Test #17)",
    "T1 Loop To PIC Failed",
    "Downloading Software Failed",
};

// Codes 401 to 411. Entries 408 and 409 tell of a change of role, and IsWarning leaves these two
// out.
constexpr std::array<const char*, 11> kTexts401 = {
    "Card Software Out Of Date", "More Than One SCP Detected",
    "Backup DAB Clock In Use",   "Backup GSC Bus In Use",
    "Temporary SCP Is Active",   "Backup TRC In Use",
    "Backup TRI In Use",         "Became SMPIC",
    "No Longer SMPIC",           "Position Not Responding",
    "Netclock Lost Sync",
};

// Codes 501 to 505 are plain events: neither IsError nor IsWarning accepts them.
constexpr std::array<const char*, 5> kTexts501 = {
    "Initializing Position",      "Initializing Card",           "Diagnostics Printer On Line",
    "Statistics Printer On Line", "Switching System Master PIC",
};

// Replacements for the general text of code 221 when the bus is known. Entry 0 is bus 1, so the
// detail is taken less one.
constexpr std::array<const char*, 8> kBusTexts = {
    "Digital Audio Failure, Bus 1", "Digital Audio Failure, Bus 2", "Digital Audio Failure, Bus 3",
    "Digital Audio Failure, Bus 4", "Digital Audio Failure, Bus 5", "Digital Audio Failure, Bus 6",
    "Digital Audio Failure, Bus 7", "Digital Audio Failure, Bus 8",
};

// A code is found in a range when it is not below the first code, below the
// end code and within the count of texts.
struct CErrorTextRange {
    // The code of the text at index 0.
    int first;
    // One past the last code, so end - first equals the number of texts: 177 - 101 = 76.
    int end;
    // A view of one of the arrays above, which live as long as the program; nothing is copied.
    std::span<const char* const> texts;
};

// The ranges do not overlap, so at most one of them can match a code and their order does not
// affect the result.
const std::array<CErrorTextRange, 5> kRanges = {{
    {101, 177, kTexts101},
    {201, 242, kTexts201},
    {301, 320, kTexts301},
    {401, 412, kTexts401},
    {501, 506, kTexts501},
}};

constexpr int kDigitalAudioFailure = 221;

}  // namespace

// Gives the text of a code, or null when the code is in no range, so the caller must test the
// result before using it. The texts are string literals: they stay valid and must not be freed.
const char* CErrorLog::GetErrorText(int code, uint16_t detail) {
    // The bus number is checked before it is used as an index. With detail 3 the result is
    // "Digital Audio Failure, Bus 3"; with 0 or 9 the code falls through to the general text in
    // the range table.
    if (code == kDigitalAudioFailure && detail >= 1 && detail <= kBusTexts.size()) {
        return kBusTexts[detail - 1];
    }
    for (const CErrorTextRange& range : kRanges) {
        // The lower bound is tested first, so the difference is not negative when it is cast to
        // size_t. The count test keeps the index inside the array even if an end code and its
        // array drift apart.
        if (code >= range.first && code < range.end &&
            static_cast<size_t>(code - range.first) < range.texts.size()) {
            return range.texts[static_cast<size_t>(code - range.first)];
        }
    }
    return nullptr;
}

// Covers exactly the codes of the first three ranges. The limits are written out here and do not
// follow kRanges, so a range that grows must be changed in both places.
bool CErrorLog::IsError(int code) {
    return (code >= 101 && code <= 176) || (code >= 201 && code <= 241) || (code >= 301 && code <= 319);
}

// Takes 401 to 407, 410 and 411. No code is both an error and a warning, and some codes, such as
// 408 and 505, are neither.
bool CErrorLog::IsWarning(int code) {
    return (code >= 401 && code <= 407) || code == 410 || code == 411;
}

// Code 130 is "CIC Device Driver Error".
bool CErrorLog::IsPositionCode(int code) {
    return code == 130;
}

// Picks single codes out of the error and warning ranges, so a code accepted here is also an error
// or, for 401, a warning.
bool CErrorLog::IsSelfTestCode(int code) {
    return (code >= 101 && code <= 105) || (code >= 112 && code <= 114) || code == 119 || code == 141 ||
           code == 401;
}
