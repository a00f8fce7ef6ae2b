/*
 * Turns values, strings, counts and object records into little-endian bytes and back. A store
 * appends to m_buffer; a load moves m_pos through m_data, testing lengths against the bytes left
 * before it takes them. Object records rest on one numbering: the store maps each class and object
 * address to the next index, and the load appends a table entry at the same points, so an index
 * means the same on both sides. WriteObject and ReadObject hand the body to the object's
 * Serialize, which may come back here for nested objects, so it must read fields in the order and
 * widths it wrote.
 */
#include "platform/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Exceptions.h"

namespace {

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Given up as a short index to mark the long form, so short indices end at 0x7FFE.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Keeps indices below bit 31, which a long tag uses to mark a class.
constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;
// A guess at the input bytes per object read, to size the object table of
// a load up front, and a bound on that guess.
constexpr size_t kBytesPerLoadEntry = 64;
constexpr size_t kMaxLoadEntriesReserved = 16384;

// Shifts the unsigned form, so the bytes don't depend on the host's order: int16_t -2 becomes
// 0xFFFE and is stored as FE FF.
template <class T>
void PutLE(std::vector<uint8_t>& out, T value) {
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
}

enum class Tag { null, newClass, classIndex, objectIndex };
struct ParsedTag {
    Tag kind;
    uint32_t index;
};

// The record tag at the head of an object record.
ParsedTag ReadTag(CArchive& ar) {
    uint16_t w = 0;
    ar >> w;
    // Tested before the class bit, which 0xFFFF also has set. After the two special values, 0x8003
    // is class 3 and 0x0005 is object 5.
    if (w == kNewClassTag) {
        return {Tag::newClass, 0};
    }
    if (w == kBigObjectTag) {
        uint32_t dw = 0;
        ar >> dw;
        if ((dw & kBigClassTag) != 0) {
            return {Tag::classIndex, dw & ~kBigClassTag};
        }
        // The index is passed on unchecked, even 0 or one past the table; the callers test it
        // against m_loadArray.
        return {Tag::objectIndex, dw};
    }
    if ((w & kClassTag) != 0) {
        return {Tag::classIndex, static_cast<uint32_t>(w & ~kClassTag)};
    }
    if (w == kNullTag) {
        return {Tag::null, 0};
    }
    return {Tag::objectIndex, w};
}

}  // namespace

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::span<const uint8_t> data) : m_mode(load), m_buffer(data.begin(), data.end()) {
    StartLoading(m_buffer);
}

CArchive::CArchive(std::vector<uint8_t>&& data) : m_mode(load), m_buffer(std::move(data)) {
    StartLoading(m_buffer);
}

CArchive::CArchive(BorrowBytes, std::span<const uint8_t> data) : m_mode(load) {
    StartLoading(data);
}

// The input is only pointed at, so m_buffer must not change once it is the source; CheckStoring
// sees to that by refusing writes in load mode.
void CArchive::StartLoading(std::span<const uint8_t> input) {
    m_data = input.data();
    m_size = input.size();
    // Entry 0 stands for the null record; the objects and classes follow
    // it. Room for what an input of this size typically holds spares the
    // table its first growths.
    m_loadArray.reserve(std::min(m_size / kBytesPerLoadEntry, kMaxLoadEntriesReserved) + 1);
    // Gives the table size 1 to match m_nMapCount, which starts at 1. The entry is neither a class
    // nor valid, so a tag naming index 0 is refused.
    m_loadArray.emplace_back();
}

void CArchive::CheckStoring() const {
    if (m_mode != store) {
        throw CArchiveException(CArchiveException::readOnly, "write to a loading archive");
    }
}

void CArchive::CheckLoading() const {
    if (m_mode != load) {
        throw CArchiveException(CArchiveException::writeOnly, "read from a storing archive");
    }
}

// The mode comes first because BytesRemaining of a store archive counts stored bytes, which can't
// be read back.
void CArchive::Need(size_t size) const {
    CheckLoading();
    if (size > BytesRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile, "unexpected end of data");
    }
}

void CArchive::Write(const void* data, size_t size) {
    CheckStoring();
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), p, p + size);
}

void CArchive::Read(void* data, size_t size) {
    Need(size);
    // An empty input may have a null data pointer, which memcpy must not get even for 0 bytes.
    if (size > 0) {
        std::memcpy(data, m_data + m_pos, size);
    }
    m_pos += size;
}

#define VEXL_ARCHIVE_INTEGER(T)           \
    CArchive& CArchive::operator<<(T v) { \
        CheckStoring();                   \
        PutLE<T>(m_buffer, v);            \
        return *this;                     \
    }

VEXL_ARCHIVE_INTEGER(uint8_t)
VEXL_ARCHIVE_INTEGER(int8_t)
VEXL_ARCHIVE_INTEGER(uint16_t)
VEXL_ARCHIVE_INTEGER(int16_t)
VEXL_ARCHIVE_INTEGER(uint32_t)
VEXL_ARCHIVE_INTEGER(int32_t)
#undef VEXL_ARCHIVE_INTEGER

CArchive& CArchive::operator<<(float v) {
    return *this << std::bit_cast<uint32_t>(v);
}

CArchive& CArchive::operator<<(double v) {
    // There is no 64-bit integer operator to pass this to, unlike float, so the mode check is made
    // here.
    CheckStoring();
    PutLE<uint64_t>(m_buffer, std::bit_cast<uint64_t>(v));
    return *this;
}

CArchive& CArchive::operator<<(const std::string& v) {
    WriteString(v);
    return *this;
}

// Times are whole seconds as an unsigned 32-bit count.
CArchive& CArchive::operator<<(const CTime& v) {
    return *this << static_cast<uint32_t>(v.GetTime());
}

CArchive& CArchive::operator>>(CTime& v) {
    uint32_t seconds = 0;
    *this >> seconds;
    // Widened from unsigned, so a count of 0x80000000 or more stays positive.
    v = CTime(static_cast<int64_t>(seconds));
    return *this;
}

void CArchive::WriteString(std::string_view text) {
    CheckStoring();
    const size_t len = text.size();
    // A length of 254 is stored as FE, 255 as FF FF 00, and 65534 as FF FF FF FE FF 00 00. The
    // WORD form stops at 0xFFFD because the reader refuses 0xFFFE and takes 0xFFFF as the sign of
    // a DWORD.
    if (len < 255) {
        *this << static_cast<uint8_t>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(len);
    } else {
        if (len > 0xFFFFFFFFu) {
            throw CArchiveException(CArchiveException::generic, "string too long to store");
        }
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(len);
    }
    Write(text.data(), len);
}

std::string CArchive::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

// The inline ReadString leaves m_pos alone when it gives up, so the length byte is read again
// here. Short lengths arrive too when their bytes are missing, and Need then raises the exception.
void CArchive::ReadLongString(std::string& text) {
    uint8_t b = 0;
    *this >> b;
    size_t len = b;
    if (b == 0xFF) {
        uint16_t w = 0;
        *this >> w;
        if (w == 0xFFFE) {
            // Never written by this encoding: the file is damaged.
            throw CArchiveException(CArchiveException::generic, "invalid string length marker");
        }
        len = w;
        if (w == 0xFFFF) {
            uint32_t dw = 0;
            *this >> dw;
            len = dw;
        }
    }
    // Checked before the text is touched, so a damaged length neither allocates nor clears the
    // caller's string.
    Need(len);
    text.clear();
    text.append(reinterpret_cast<const char*>(m_data + m_pos), len);
    m_pos += len;
}

void CArchive::WriteCount(size_t count) {
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        if (count > 0xFFFFFFFFu) {
            throw CArchiveException(CArchiveException::generic, "collection too large to store");
        }
        *this << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(count);
    }
}

size_t CArchive::ReadCount(size_t minBytesPerElement) {
    uint16_t w = 0;
    *this >> w;
    size_t count = w;
    if (w == 0xFFFF) {
        uint32_t dw = 0;
        *this >> dw;
        count = dw;
    }
    // Avoids a division by zero below.
    if (minBytesPerElement == 0) {
        minBytesPerElement = 1;
    }
    // Divides instead of multiplying, so a huge count can't overflow: with 10 bytes left and 4 per
    // element, 2 passes and 3 is refused.
    if (count > BytesRemaining() / minBytesPerElement) {
        throw CArchiveException(CArchiveException::endOfFile, "collection count exceeds the data left");
    }
    return count;
}

// The helpers of reading and writing object records are inline: only this
// file calls them, once for every record.
inline CArchive::LoadEntry& CArchive::AddLoadEntry() {
    // A load numbers its entries in the order it reads them, so the next
    // index is always the table's size.
    NextIndex();
    // The reference holds only until the next entry is added, since growth may move the table.
    return m_loadArray.emplace_back();
}

inline uint32_t CArchive::NextIndex() {
    if (m_nMapCount >= kMaxMapCount) {
        throw CArchiveException(CArchiveException::badIndex, "too many objects in one archive");
    }
    return m_nMapCount++;
}

// Index 3 gives 0x0003 for an object and 0x8003 for a class; class 0x7FFF gives the WORD 0x7FFF,
// then the DWORD 0x80007FFF.
void CArchive::WriteIndexTag(uint32_t index, bool isClass) {
    if (index < kBigObjectTag) {
        *this << static_cast<uint16_t>(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << static_cast<uint32_t>(isClass ? (kBigClassTag | index) : index);
    }
}

// The first object of a class makes the class 1 and itself 2; a second object of that class is
// tagged 0x8001 and becomes 3; writing the first again gives just 0x0002.
void CArchive::WriteObject(const CObject* obj) {
    CheckStoring();
    if (obj == nullptr) {
        *this << kNullTag;
        return;
    }
    // Identity is the address, so stored objects must stay alive until the archive is done: a new
    // object at a reused address would be written as a back-reference.
    if (auto it = m_storeMap.find(obj); it != m_storeMap.end()) {
        WriteIndexTag(it->second, false);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (!cls->IsCreatable()) {
        throw CArchiveException(CArchiveException::badClass,
                                std::string("class is not persistent: ") + cls->m_lpszClassName);
    }
    if (auto it = m_storeMap.find(cls); it != m_storeMap.end()) {
        WriteIndexTag(it->second, true);
    } else {
        const std::string_view name(cls->m_lpszClassName);
        *this << kNewClassTag << cls->m_wSchema << static_cast<uint16_t>(name.size());
        Write(name.data(), name.size());
        m_storeMap.emplace(cls, NextIndex());
    }
    // Numbered after its class and before its body, as ReadObject does. Nested objects thus get
    // later numbers and can refer back to this one.
    m_storeMap.emplace(obj, NextIndex());
    // Storing never changes the object; Serialize is shared with loading.
    const_cast<CObject*>(obj)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClassRecord(const CRuntimeClass* expected) {
    uint16_t schema = 0;
    uint16_t nameLength = 0;
    *this >> schema >> nameLength;
    // Bounds the name before it is allocated.
    if (nameLength == 0 || nameLength > kMaxClassNameLength) {
        throw CArchiveException(CArchiveException::badClass, "invalid class name length");
    }
    std::string name(nameLength, '\0');
    Read(name.data(), nameLength);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name);
    if (cls == nullptr || !cls->IsCreatable()) {
        throw CArchiveException(CArchiveException::badClass, "unknown class " + name);
    }
    if (cls->m_wSchema != schema) {
        throw CArchiveException(CArchiveException::badSchema,
                                "schema " + std::to_string(schema) + " does not match class " + name);
    }
    if (!cls->IsDerivedFrom(expected)) {
        throw CArchiveException(CArchiveException::badClass, name + " is not a " + expected->m_lpszClassName);
    }
    // Added only once every check has passed, and before ReadObject adds the object's own entry,
    // to keep the writer's order.
    LoadEntry& entry = AddLoadEntry();
    entry.cls = cls;
    entry.isClass = true;
    entry.valid = true;
    return cls;
}

inline const CRuntimeClass* CArchive::LookupClass(uint32_t index, const CRuntimeClass* expected) const {
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass) {
        throw CArchiveException(CArchiveException::badIndex, "class index " + std::to_string(index));
    }
    const CRuntimeClass* cls = m_loadArray[index].cls;
    // Tested again for each record, since the class may first have been read where another base
    // was expected.
    if (!cls->IsDerivedFrom(expected)) {
        throw CArchiveException(CArchiveException::badClass,
                                std::string(cls->m_lpszClassName) + " is not a " + expected->m_lpszClassName);
    }
    return cls;
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* expected) {
    if (m_mode != load) [[unlikely]] {
        CheckLoading();
    }
    const ParsedTag tag = ReadTag(*this);
    const CRuntimeClass* cls = nullptr;
    switch (tag.kind) {
        case Tag::null:
            return nullptr;
        case Tag::objectIndex:
            throw CArchiveException(CArchiveException::badIndex,
                                    "back-reference where an owned object is expected");
        case Tag::newClass:
            cls = ReadClassRecord(expected);
            break;
        case Tag::classIndex:
            cls = LookupClass(tag.index, expected);
            break;
    }
    // Serialize recurses on the call stack, so damaged input must not set the depth: 64 objects
    // may be open at once, and a 65th is refused.
    if (m_depth >= kMaxObjectDepth) {
        throw CArchiveException(CArchiveException::generic, "objects nested too deeply");
    }
    std::unique_ptr<CObject> obj = cls->CreateObject();
    // Kept for the catch block, because nested reads may grow the table and leave `entry`
    // dangling.
    const size_t index = m_loadArray.size();
    LoadEntry& entry = AddLoadEntry();
    // Filled in before Serialize, so that nested records can refer to this object while it is
    // still loading.
    entry.obj = obj.get();
    entry.valid = true;
    ++m_depth;
    try {
        obj->Serialize(*this);
    } catch (...) {
        --m_depth;
        // The object dies with the exception; a later reference to it is damage.
        m_loadArray[index].valid = false;
        m_loadArray[index].obj = nullptr;
        throw;
    }
    --m_depth;
    // The table keeps a bare pointer, so the caller must keep the object alive while later records
    // may refer to it.
    return obj;
}

CObject* CArchive::ReadObjectReference(const CRuntimeClass* expected) {
    CheckLoading();
    const ParsedTag tag = ReadTag(*this);
    if (tag.kind == Tag::null) {
        return nullptr;
    }
    // The range test must precede the table accesses. Index 0 and objects whose load failed are
    // refused by the valid flag.
    if (tag.kind != Tag::objectIndex || tag.index >= m_loadArray.size() || m_loadArray[tag.index].isClass ||
        !m_loadArray[tag.index].valid) {
        throw CArchiveException(CArchiveException::badIndex, "invalid object reference");
    }
    CObject* obj = m_loadArray[tag.index].obj;
    if (!obj->IsKindOf(expected)) {
        throw CArchiveException(CArchiveException::badClass,
                                "referenced object is not a " + std::string(expected->m_lpszClassName));
    }
    return obj;
}
