#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The results of compressing and expanding the configuration; 0 only on
// success. They also travel as one byte in a position's answer to an
// expansion request, so their values never change.
enum EConfigZipResult : int {
    kZipOk = 0,
    kZipCannotOpen = 1,      // the archive cannot be opened or made
    kZipRefused = 2,         // a member is not a configuration file (a link, another name or place)
    kZipDamaged = 3,         // not an archive, or a member cannot be read whole (bad data, CRC)
    kZipCannotWrite = 4,     // a file cannot be written or the folder not exchanged
    kZipNothingToStore = 5,  // the groups folder holds no configuration file
    kZipTooMany = 6,         // more files than kZipMaxMembers
    kZipTooLarge = 7,        // a file larger than kZipMaxMemberBytes
    kZipTooLargeInAll = 8,   // files larger together than kZipMaxTotalBytes
    kZipTooDeep = 9          // a file or folder deeper than kZipMaxDepth
};

// Bounds of what an archive of a configuration holds, one definition for the
// backup (which applies them to the tree before it writes anything) and the
// restore (which applies them to the archive before it writes anything), so
// that no archive is made that a restore would refuse. A configuration is
// the system files of the groups folder (about fifteen) and the screens of
// each group folder below it: the position program opens a group of 10,000
// screens, a few kilobytes each, and every file is read whole by a loader
// that takes at most 16 MB (the system map, a screen). The bounds leave room
// for several such groups and keep a hostile archive from making a restore
// run for long or fill the disk.
inline constexpr size_t kZipMaxMembers = 32768;
// Folders and the file below the groups folder ("<group>/<screen>.scn" is 2).
inline constexpr size_t kZipMaxDepth = 4;
inline constexpr uint64_t kZipMaxMemberBytes = 16ULL << 20;
inline constexpr uint64_t kZipMaxTotalBytes = 256ULL << 20;

// Why a tree or an archive was refused: the result, the file or member
// concerned (its path below the groups folder; empty for a count or a
// total) and the amount that passed the bound (the number of files, the
// size, the total or the depth).
struct SZipRefusal {
    int result = kZipOk;
    std::string member;
    uint64_t amount = 0;
};

// Counts what an archive holds or would hold, member by member, and keeps
// the first bound passed.
class CConfigZipBounds {
public:
    // The number of members; false past the bound.
    bool TakeCount(uint64_t count);
    // A folder `depth` names below the groups folder; false past the bound.
    bool TakeFolder(std::string_view member, size_t depth);
    // A file `depth` names below the groups folder ("QELMAP.DAT" is 1) of
    // `size` bytes, added to the total; false past a bound. Once the total
    // is passed, further files still add to the total the refusal names.
    bool TakeFile(std::string_view member, size_t depth, uint64_t size);
    // A member that is no configuration file; always false.
    bool Refuse(std::string_view member);

    const SZipRefusal& Refusal() const { return m_refusal; }

private:
    bool Passed(int result, std::string_view member, uint64_t amount);

    uint64_t m_total = 0;
    SZipRefusal m_refusal;
};

// An amount as the refusals name it: "17825792" as "17,825,792".
std::string ZipBoundsAmount(uint64_t value);

// What was refused, as a clause for a message or a log line ("the file
// BIG/S1.SCN holds 17,825,792 bytes, more than the 16,777,216 a file of a
// configuration archive may hold"); empty for a result that is no refusal.
std::string DescribeZipRefusal(const SZipRefusal& refusal);
