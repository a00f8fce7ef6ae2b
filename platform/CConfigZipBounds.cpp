/*
 * Checks the members of a configuration archive against fixed bounds and words the refusal. The
 * Take methods return true within the bounds and otherwise go through Passed, which records the
 * first refusal and returns false. One object serves one tree or archive, since the running total
 * and the refusal are not reset between calls.
 */
#include "platform/CConfigZipBounds.h"

std::string ZipBoundsAmount(uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so the positions still to come do not shift: "17825792" gets a comma
    // at 5, then at 2, and stops with two digits left.
    for (size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

bool CConfigZipBounds::TakeCount(uint64_t count) {
    return count <= kZipMaxMembers || Passed(kZipTooMany, {}, count);
}

bool CConfigZipBounds::TakeFolder(std::string_view member, size_t depth) {
    return depth <= kZipMaxDepth || Passed(kZipTooDeep, member, depth);
}

bool CConfigZipBounds::TakeFile(std::string_view member, size_t depth, uint64_t size) {
    if (!TakeFolder(member, depth)) {
        return false;
    }
    // An oversized or too deep file returns before it is added, so a single file raises the total
    // by at most kZipMaxMemberBytes.
    if (size > kZipMaxMemberBytes) {
        return Passed(kZipTooLarge, member, size);
    }
    // Past the total the count goes on, so that the refusal names the
    // whole total of what is taken after it.
    m_total += size;
    if (m_total <= kZipMaxTotalBytes) {
        return true;
    }
    // Passed keeps the first refusal unchanged, so the growing total has to be written into it
    // here. A refusal for another reason is left alone.
    if (m_refusal.result == kZipTooLargeInAll) {
        m_refusal.amount = m_total;
    }
    return Passed(kZipTooLargeInAll, {}, m_total);
}

bool CConfigZipBounds::Refuse(std::string_view member) {
    return Passed(kZipRefused, member, 0);
}

bool CConfigZipBounds::Passed(int result, std::string_view member, uint64_t amount) {
    if (m_refusal.result == kZipOk) {
        m_refusal = {result, std::string(member), amount};
    }
    return false;
}

std::string DescribeZipRefusal(const SZipRefusal& refusal) {
    switch (refusal.result) {
        case kZipRefused:
            return "\"" + refusal.member + "\" is not a configuration file below the groups folder";
        case kZipTooMany:
            return "it holds " + ZipBoundsAmount(refusal.amount) + " files, more than the " +
                   ZipBoundsAmount(kZipMaxMembers) + " a configuration archive may hold";
        case kZipTooLarge:
            return "the file " + refusal.member + " holds " + ZipBoundsAmount(refusal.amount) +
                   " bytes, more than the " + ZipBoundsAmount(kZipMaxMemberBytes) +
                   " a file of a configuration archive may hold";
        case kZipTooLargeInAll:
            return "its files hold " + ZipBoundsAmount(refusal.amount) + " bytes in all, more than the " +
                   ZipBoundsAmount(kZipMaxTotalBytes) + " a configuration archive may hold";
        case kZipTooDeep:
            return "\"" + refusal.member + "\" lies " + std::to_string(refusal.amount) +
                   " levels below the groups folder, deeper than the " + std::to_string(kZipMaxDepth) +
                   " a configuration archive may hold";
        default:
            return {};
    }
}
