/*
 * Loads and saves the contacts text, UTF-8 in memory and Cp1252 on disk.
 */
#include "runtime/diag/dialogs/ServiceContacts.h"

#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252.h"
#include "platform/FileSystem.h"

std::filesystem::path ServiceContactsPath() {
    // A path that cannot be mapped becomes empty, which loading treats as no text and saving as a
    // failure.
    return CRootFolder::Map("c:\\vexl\\groups\\svccon.txt").value_or(std::filesystem::path());
}

std::string LoadServiceContacts(const std::filesystem::path& path) {
    std::string text;
    // Text read before a failure is dropped, so the caller never gets part of it.
    if (path.empty() || !LoadArchiveFile(path, [&text](CArchive& ar) { ar >> text; })) {
        return {};
    }
    return Cp1252ToUtf8(text);
}

bool SaveServiceContacts(const std::string& text, const std::filesystem::path& path) {
    if (path.empty()) {
        return false;
    }
    const std::string stored = Utf8ToCp1252(text);
    return StoreArchiveFile(path, [&stored](CArchive& ar) { ar << stored; });
}
