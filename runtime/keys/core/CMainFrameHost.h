#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// What the key handlers ask of the main frame: status bar pane updates
// (the talk-delay countdown 32775 and its end 32837 ...), the message pane
// of the bottom bar, the wait cursor, the main window's state and the files
// of the current screen group. The position program installs its main
// frame; until then (and in programs without one) the calls go nowhere.
// Main thread only.
class CMainFrameHost {
public:
    virtual ~CMainFrameHost() = default;
    // A pane update of the caption status bar (pane id, count, value).
    virtual void UpdateStatusBar(uint32_t pane, int count, intptr_t value) = 0;
    // The wait cursor on or off.
    virtual void SetWaitCursor(bool on) = 0;
    // The text of the bottom bar's message pane; it stays until the next.
    virtual void SetMessagePaneText(std::string_view text) = 0;
    // The main window shown restored (true) or minimised (false).
    virtual void ShowMainWindow(bool restored) = 0;
    // The path of a file in the current screen group's folder; empty when
    // no group is open.
    virtual std::filesystem::path CurrentGroupFilePath(std::string_view fileName) = 0;
};

// Installs (or removes, with null) them; the caller keeps ownership and
// removes them before they go.
void InstallMainFrameHost(CMainFrameHost* calls);

// Forwarders that do nothing (and answer an empty path) while none are
// installed.
void UpdateStatusBar(uint32_t pane, int count, intptr_t value);
void SetWaitCursor(bool on);
void SetMessagePaneText(std::string_view text);
void ShowMainWindow(bool restored);
std::filesystem::path CurrentGroupFilePath(std::string_view fileName);
