/*
 * Checks for a path, sets an unreadable file aside and only then writes, so a file that could not
 * be read is not overwritten before a copy exists; each failure shows a message and returns false.
 */
#include "editor/pages/advanced/SideFileSave.h"

#include <string>

#include "editor/pages/engine/PageMessages.h"
#include "platform/UnreadableFileCopy.h"

bool SaveSideFile(const std::optional<std::filesystem::path>& path,
                  const std::function<bool(const std::filesystem::path&)>& readable,
                  const std::function<bool(const std::filesystem::path&)>& write) {
    if (!path) {
        page_messages::Show("There is no configuration folder to write the file to.");
        return false;
    }
    std::filesystem::path copy;
    if (!KeepCopyOfUnreadableFile(*path, readable, &copy)) {
        page_messages::Show("The file " + path->string() +
                            " could not be read and could not be kept aside, so it was not written.");
        return false;
    }
    // A path in copy means a file was set aside; saving goes on after the message.
    if (!copy.empty()) {
        page_messages::Show("The file " + path->string() + " could not be read. It was kept as " +
                            copy.string() + " before it is written anew.");
    }
    if (!write(*path)) {
        page_messages::Show("The file " + path->string() + " could not be written.");
        return false;
    }
    return true;
}
