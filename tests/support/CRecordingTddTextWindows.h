#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/keys/frame/CTddTextWindows.h"
#include "tests/support/CCallLog.h"

// A TDD text window that keeps its text and records what it was asked, in
// one log shared with the windows it made: "<name>:show:X,Y",
// "<name>:hide", "<name>:clear", "<name>:focus", "<name>:gone".
class CRecordingTddTextWindow : public CTddTextWindow {
public:
    using Note = std::function<void(const std::string&)>;
    CRecordingTddTextWindow(std::string name, Note note, std::string* text)
        : m_name(std::move(name)), m_note(std::move(note)), m_text(text) {}
    ~CRecordingTddTextWindow() override { Log("gone"); }
    CRecordingTddTextWindow(const CRecordingTddTextWindow&) = delete;
    CRecordingTddTextWindow& operator=(const CRecordingTddTextWindow&) = delete;

    void ShowAt(int x, int y) override { Log("show:" + std::to_string(x) + "," + std::to_string(y)); }
    void Hide() override { Log("hide"); }
    std::string GetText() override { return *m_text; }
    void ClearText() override {
        m_text->clear();
        Log("clear");
    }
    void Focus() override { Log("focus"); }

private:
    void Log(const std::string& what) { m_note(m_name + ":" + what); }

    std::string m_name;
    Note m_note;
    std::string* m_text;
};

// Builds recording windows ("keyboard" and "entry") whose texts the test
// sets through KeyboardText() and EntryText(); records each creation as
// "create:keyboard:CAPTION" or "create:entry". With Refuse() it builds
// none, as a program without such windows.
class CRecordingTddTextWindows : public CTddTextWindows, public CCallLog {
public:
    std::unique_ptr<CTddTextWindow> CreateTouchKeyboard(std::string_view caption) override {
        Record("create:keyboard:" + std::string(caption));
        return m_refuse ? nullptr
                        : std::make_unique<CRecordingTddTextWindow>("keyboard", Recorder(), &m_keyboardText);
    }
    std::unique_ptr<CTddTextWindow> CreateTddMessageDlg() override {
        Record("create:entry");
        return m_refuse ? nullptr
                        : std::make_unique<CRecordingTddTextWindow>("entry", Recorder(), &m_entryText);
    }

    std::string& KeyboardText() { return m_keyboardText; }
    std::string& EntryText() { return m_entryText; }
    void Refuse() { m_refuse = true; }

private:
    CRecordingTddTextWindow::Note Recorder() {
        return [this](const std::string& call) { Record(call); };
    }

    std::string m_keyboardText;
    std::string m_entryText;
    bool m_refuse = false;
};
