/*
 * Reads or writes a string list through an archive, with the direction taken from the archive.
 */
#include "model/functions/StringListArchive.h"

#include <utility>

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

void SerializeStringList(CArchive& ar, std::vector<std::string>& list, size_t maxCount) {
    if (ar.IsStoring()) {
        ar.WriteCount(list.size());
        for (const std::string& text : list) {
            ar << text;
        }
        return;
    }
    // Every string takes at least its one-byte length prefix.
    const size_t count = ar.ReadCount(1);
    if (count > maxCount) {
        throw CArchiveException(CArchiveException::badIndex, "more strings than the list may hold");
    }
    // Strings are gathered in a local list and moved over at the end, so a read that throws
    // part-way leaves the caller's list untouched.
    std::vector<std::string> loaded;
    loaded.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        loaded.push_back(ar.ReadString());
    }
    list = std::move(loaded);
}
