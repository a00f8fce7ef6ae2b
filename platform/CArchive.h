#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/CObject.h"
#include "platform/CTime.h"

// A binary archive in the framework's encoding, kept in memory: a store
// archive collects the bytes a file will hold; a load archive reads them from
// a whole file read beforehand, so that every length and count is checked
// against the bytes left before anything is allocated.
//
// Encodings (all little-endian, no padding):
//   BYTE, WORD, DWORD          8, 16, 32 bits, signed and unsigned alike
//   float, double              IEEE 32 and 64 bits
//   string                     length < 255: BYTE length; < 0xFFFE: 0xFF, WORD length;
//                              else 0xFF, WORD 0xFFFF, DWORD length; then the bytes
//   collection count           WORD below 0xFFFF, else WORD 0xFFFF and a DWORD
//   object                     WORD 0 for null; new class: WORD 0xFFFF, WORD schema,
//                              WORD name length, name, then the object's block; known
//                              class: WORD 0x8000 | class index, then the block; object
//                              written before: WORD index. Classes and objects share one
//                              counter from 1 in order of first appearance. Indices from
//                              0x7FFF on take the long form: WORD 0x7FFF, then a DWORD
//                              whose high bit marks a class.
// Damage raises CArchiveException; nothing is misread.
class CArchive {
public:
    enum Mode { store, load };

    // An archive that stores into memory.
    CArchive();
    // An archive that loads from these bytes (copied).
    explicit CArchive(std::span<const uint8_t> data);
    explicit CArchive(std::vector<uint8_t>&& data);
    // An archive that loads from bytes it does not copy: they must stay as
    // they are while the archive lives.
    struct BorrowBytes {};
    CArchive(BorrowBytes, std::span<const uint8_t> data);

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // The bytes stored so far (store), or the input that a load archive
    // copied or took over (empty when it borrows its input).
    const std::vector<uint8_t>& Buffer() const { return m_buffer; }
    size_t BytesRemaining() const { return m_mode == load ? m_size - m_pos : m_buffer.size(); }
    bool AtEnd() const { return BytesRemaining() == 0; }

    // Raw bytes.
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);

    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int8_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const std::string& v);
    CArchive& operator<<(const CTime& v);

    // The number reads are inline: a load runs them once for every stored
    // field, so a call each would cost more than the read itself.
    CArchive& operator>>(uint8_t& v) { return ReadNumber(v); }
    CArchive& operator>>(int8_t& v) { return ReadNumber(v); }
    CArchive& operator>>(uint16_t& v) { return ReadNumber(v); }
    CArchive& operator>>(int16_t& v) { return ReadNumber(v); }
    CArchive& operator>>(uint32_t& v) { return ReadNumber(v); }
    CArchive& operator>>(int32_t& v) { return ReadNumber(v); }
    CArchive& operator>>(float& v) {
        v = std::bit_cast<float>(ReadLE<uint32_t>());
        return *this;
    }
    CArchive& operator>>(double& v) {
        v = std::bit_cast<double>(ReadLE<uint64_t>());
        return *this;
    }
    CArchive& operator>>(std::string& v) {
        ReadString(v);
        return *this;
    }
    CArchive& operator>>(CTime& v);

    // Reads integers that follow each other, each in its own width, with one
    // check that the input holds them all: a record's fixed fields at once.
    // A short input raises the archive exception before any is read.
    template <class... T>
    void ReadIntegers(T&... values) {
        static_assert((std::is_integral_v<T> && ...), "integers only");
        constexpr size_t total = (sizeof(T) + ...);
        if (total > m_size - m_pos) [[unlikely]] {
            Need(total);
        }
        ((values = static_cast<T>(TakeLE<std::make_unsigned_t<T>>())), ...);
    }

    // A bool has no archive form of its own: store it as the width its
    // format gives (a BOOL is a 32-bit int, some flags a BYTE).
    CArchive& operator<<(bool) = delete;
    CArchive& operator>>(bool&) = delete;
    CArchive& operator<<(const char*) = delete;

    void WriteString(std::string_view text);
    std::string ReadString();
    // Reads a string into `text`, reusing its storage.
    void ReadString(std::string& text) {
        // Most stored texts are short: a one-byte length and the bytes.
        if (m_pos < m_size) {
            const uint8_t length = m_data[m_pos];
            if (length != 0xFF && length < m_size - m_pos) {
                // Appended to the emptied text rather than assigned: the
                // input never overlaps the text, so the general replace
                // (and its overlap checks) is not needed.
                text.clear();
                text.append(reinterpret_cast<const char*>(m_data + m_pos + 1), length);
                m_pos += 1 + static_cast<size_t>(length);
                return;
            }
        }
        ReadLongString(text);
    }

    void WriteCount(size_t count);
    // Reads a collection count and checks that the bytes left can hold that
    // many elements of at least minBytesPerElement bytes each.
    size_t ReadCount(size_t minBytesPerElement = 1);

    // Writes an object record (null allowed). An object written before in
    // this archive is written as a back-reference.
    void WriteObject(const CObject* obj);

    // Reads an owned object record: null, or a new object of a registered
    // class derived from `expected`. A back-reference is damage here, since
    // the holders of owned objects never share them.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* expected);

    template <class T>
    std::unique_ptr<T> ReadObject() {
        return std::unique_ptr<T>(static_cast<T*>(ReadObject(RUNTIME_CLASS(T)).release()));
    }

    // Reads a record that refers to an object read earlier from this archive
    // (null or a back-reference); the object stays with its owner.
    CObject* ReadObjectReference(const CRuntimeClass* expected);

    // Limits against damaged input.
    static constexpr size_t kMaxClassNameLength = 64;
    static constexpr int kMaxObjectDepth = 64;

private:
    struct LoadEntry {
        const CRuntimeClass* cls = nullptr;  // for a class entry
        CObject* obj = nullptr;              // for an object entry
        bool isClass = false;
        bool valid = false;
    };

    // Raises the archive exception unless this is a load archive with at
    // least `size` bytes left.
    void Need(size_t size) const;
    // The next little-endian unsigned number of sizeof(T) bytes. A store
    // archive has no input (m_size 0), so the check sends it to Need too.
    template <class T>
    T ReadLE() {
        if (sizeof(T) > m_size - m_pos) [[unlikely]] {
            Need(sizeof(T));
        }
        return TakeLE<T>();
    }
    // The same once the caller has checked that the bytes are there.
    template <class T>
    T TakeLE() {
        const uint8_t* p = m_data + m_pos;
        m_pos += sizeof(T);
        T u = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // The stored order already: one unaligned load.
            std::memcpy(&u, p, sizeof(T));
        } else {
            for (size_t i = 0; i < sizeof(T); ++i) {
                u = static_cast<T>(u | (static_cast<T>(p[i]) << (8 * i)));
            }
        }
        return u;
    }
    template <class T>
    CArchive& ReadNumber(T& v) {
        v = static_cast<T>(ReadLE<std::make_unsigned_t<T>>());
        return *this;
    }
    void CheckStoring() const;
    void CheckLoading() const;
    // The string forms other than a one-byte length, and every failure.
    void ReadLongString(std::string& text);
    // Takes `input` as the bytes to load and starts the object table.
    void StartLoading(std::span<const uint8_t> input);
    void WriteIndexTag(uint32_t index, bool isClass);
    uint32_t NextIndex();
    // Numbers the next object or class of a load and gives its table entry.
    LoadEntry& AddLoadEntry();
    // Reads the class of a new object record; returns its class.
    const CRuntimeClass* ReadClassRecord(const CRuntimeClass* expected);
    const CRuntimeClass* LookupClass(uint32_t index, const CRuntimeClass* expected) const;

    Mode m_mode;
    // Stored bytes (store), or the input when the archive owns it (load).
    std::vector<uint8_t> m_buffer;
    // The input of a load archive; none (0 bytes) for a store archive.
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    uint32_t m_nMapCount = 1;
    int m_depth = 0;
    std::unordered_map<const void*, uint32_t> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};
