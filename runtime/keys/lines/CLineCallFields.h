#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CPhoneLine;

// What the telephone keys keep on each line for its call and its call
// record, in the line's call fields: whether the line has a phone cell key
// on this position's screens, who released the call, the transfer number
// and time, and the path of the call's recording.
class CLineCallFields {
public:
    static bool HasPhoneCellHere(const CPhoneLine& line);
    static void SetPhoneCellHere(CPhoneLine& line, bool here);
    static bool IsReleasedByPosition(const CPhoneLine& line);
    static bool IsReleasedByCaller(const CPhoneLine& line);
    static void SetReleasedByPosition(CPhoneLine& line, bool released);
    static void SetReleasedByCaller(CPhoneLine& line, bool released);
    // The transfer number (at most 23 characters) and time.
    static void SetTransfer(CPhoneLine& line, std::string_view number, int64_t time);
    static std::string GetTransferNumber(const CPhoneLine& line);
    static int64_t GetTransferTime(const CPhoneLine& line);
    static void SetRecordingFile(CPhoneLine& line, std::string_view path);
    static std::string GetRecordingFile(const CPhoneLine& line);
};
