/*
 * Turns the callbacks of a running position into text lines, all written through Write, which
 * stamps each with the elapsed time. Dialogs and message boxes are answered at once without being
 * run. The exit notification and RequestStop each set a flag under m_lock and wake WaitForExit.
 */
#include "tests/rack/probe/CProbeReporter.h"

#include <chrono>
#include <cinttypes>

#include "platform/CMessageBox.h"
#include "platform/TickCount.h"

namespace {

constexpr int kDiagnosticsButton = 1002;

std::string Location(uint16_t location) {
    // Six characters and the terminator fit: location 0x2A gives "0x002A".
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", location);
    return text;
}

// A message on one line: new lines and backslashes escaped.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\\') {
            // Backslashes are doubled so that a backslash followed by an n in the text can be told
            // from an escaped new line.
            line += "\\\\";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

std::optional<int> CicDialogAnswer(std::string_view word) {
    if (word == "demo") {
        return IDOK;
    }
    if (word == "exit") {
        return IDCANCEL;
    }
    if (word == "diagnostics") {
        return kDiagnosticsButton;
    }
    return std::nullopt;
}

CProbeReporter::CProbeReporter(std::FILE* out, int cicDialogAnswer)
    : m_out(out), m_cicDialogAnswer(cicDialogAnswer), m_startTick(GetTickCount32()) {}

void CProbeReporter::RaiseError(int code, uint8_t detail, uint16_t location, CTime /*time*/) {
    std::string line = "error raise " + std::to_string(code) + " " + Location(location);
    if (detail != 0) {
        line += " detail " + std::to_string(detail);
    }
    Write(line);
}

void CProbeReporter::ClearError(int code, uint8_t /*detail*/, uint16_t location) {
    Write("error clear " + std::to_string(code) + " " + Location(location));
}

void CProbeReporter::ClearLocationErrors(uint16_t location, bool keepSelfTest) {
    Write("error clear-all " + Location(location) + " keep-self-test " + (keepSelfTest ? "1" : "0"));
}

void CProbeReporter::ClearAllErrors() {
    Write("error clear-every");
}

void CProbeReporter::PostNotification(uint32_t id, intptr_t param) {
    // Written before the lock is taken, because Write locks the same non-recursive mutex. The exit
    // line is therefore already out when the waiter wakes.
    Write("notify " + std::to_string(id) + " " + std::to_string(param));
    if (id == kExitNotification) {
        std::lock_guard guard(m_lock);
        m_exitPosted = true;
        m_changed.notify_all();
    }
}

// The answer is picked in order: the configured one for the dialog 138, the request's default for
// other dialogs, and for a message box its default or, when that is 0, its first button.
int CProbeReporter::Ask(const CMessageRequest& request, const std::function<int()>& /*run*/) {
    if (request.dialogId == kCicNotRespondingDialog) {
        Write("dialog " + std::to_string(request.dialogId) + " " + std::to_string(m_cicDialogAnswer));
        return m_cicDialogAnswer;
    }
    if (request.dialogId != 0) {
        Write("dialog " + std::to_string(request.dialogId) + " " + std::to_string(request.defaultAnswer));
        return request.defaultAnswer;
    }
    Write("message " + OneLine(request.text));
    return request.defaultAnswer != 0 ? request.defaultAnswer : CMessageBox::FirstButton(request.buttons);
}

void CProbeReporter::OnStateChange(int /*from*/, int to) {
    Write("state " + std::to_string(to));
}

void CProbeReporter::Report(std::string_view line) {
    Write(std::string(line));
}

bool CProbeReporter::WaitForExit(uint32_t ms) {
    std::unique_lock guard(m_lock);
    // The flags are tested before waiting, so an exit or stop that came earlier ends the wait at
    // once. They are not reset, so later calls return at once too.
    m_changed.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_exitPosted || m_stop; });
    // A stop or a timeout alone gives false; an exit gives true even if a stop was also asked.
    return m_exitPosted;
}

void CProbeReporter::RequestStop() {
    std::lock_guard guard(m_lock);
    m_stop = true;
    m_changed.notify_all();
}

void CProbeReporter::Write(const std::string& line) {
    // Read before the lock, so a thread that had to wait for it prints the time of its call, not
    // of the writing.
    const uint32_t elapsed = TickDiff(m_startTick, GetTickCount32());
    std::lock_guard guard(m_lock);
    std::fprintf(m_out, "%s @%" PRIu32 "\n", line.c_str(), elapsed);
    // Flushed line by line, so a test reading the stream sees each event as it happens.
    std::fflush(m_out);
}
