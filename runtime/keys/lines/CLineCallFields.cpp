/*
 * Reads and writes single entries of a line's CallFields structure through static functions that
 * keep no state of their own. Flags and the transfer time live in numbered integer words, the
 * transfer number and recording path in strings. Each setter copies the whole structure, changes
 * its entry and stores the structure back, so the entries it doesn't name keep their values.
 */
#include "runtime/keys/lines/CLineCallFields.h"

#include "runtime/core/cards/CPhoneLine.h"

namespace {

// The call words kept on each line.
enum CallWord : size_t {
    kWordReleasedByPosition = 0,
    kWordReleasedByCaller = 1,
    kWordPhoneCellHere = 2,
    kWordTransferTime = 3,
};

// The transfer number keeps at most 23 characters.
constexpr size_t kTransferMax = 23;

// The copy has to be handed back with SetCallFields, because changing it alone leaves the line as
// it was.
void SetCallWord(CPhoneLine& line, size_t word, int32_t value) {
    CPhoneLine::CallFields fields = line.GetCallFields();
    fields.m_words.at(word) = value;
    line.SetCallFields(fields);
}

int32_t GetCallWord(const CPhoneLine& line, size_t word) {
    return line.GetCallFields().m_words.at(word);
}

}  // namespace

bool CLineCallFields::HasPhoneCellHere(const CPhoneLine& line) {
    return GetCallWord(line, kWordPhoneCellHere) != 0;
}

void CLineCallFields::SetPhoneCellHere(CPhoneLine& line, bool here) {
    SetCallWord(line, kWordPhoneCellHere, here ? 1 : 0);
}

bool CLineCallFields::IsReleasedByPosition(const CPhoneLine& line) {
    return GetCallWord(line, kWordReleasedByPosition) != 0;
}

bool CLineCallFields::IsReleasedByCaller(const CPhoneLine& line) {
    return GetCallWord(line, kWordReleasedByCaller) != 0;
}

void CLineCallFields::SetReleasedByPosition(CPhoneLine& line, bool released) {
    SetCallWord(line, kWordReleasedByPosition, released ? 1 : 0);
}

void CLineCallFields::SetReleasedByCaller(CPhoneLine& line, bool released) {
    SetCallWord(line, kWordReleasedByCaller, released ? 1 : 0);
}

// Number and time are stored in one write. A 30-character number keeps its first 23, and an empty
// one leaves an empty text, which the call record takes as no transfer.
void CLineCallFields::SetTransfer(CPhoneLine& line, std::string_view number, int64_t time) {
    CPhoneLine::CallFields fields = line.GetCallFields();
    fields.m_strText.assign(number.substr(0, kTransferMax));
    fields.m_words.at(kWordTransferTime) = static_cast<int32_t>(time);
    line.SetCallFields(fields);
}

std::string CLineCallFields::GetTransferNumber(const CPhoneLine& line) {
    return line.GetCallFields().m_strText;
}

int64_t CLineCallFields::GetTransferTime(const CPhoneLine& line) {
    // Going through uint32_t keeps times above 2147483647 positive: 3000000000 is stored as
    // -1294967296 and reads back as 3000000000.
    return static_cast<uint32_t>(line.GetCallFields().m_words.at(kWordTransferTime));
}

void CLineCallFields::SetRecordingFile(CPhoneLine& line, std::string_view path) {
    CPhoneLine::CallFields fields = line.GetCallFields();
    fields.m_strRecordingFile.assign(path);
    line.SetCallFields(fields);
}

std::string CLineCallFields::GetRecordingFile(const CPhoneLine& line) {
    return line.GetCallFields().m_strRecordingFile;
}
