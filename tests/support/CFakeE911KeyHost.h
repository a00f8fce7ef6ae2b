#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/CMessageBoxHost.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "tests/support/CRecordingNetworkManager.h"

// E911 key parts for tests, installed for its lifetime: the server link
// is its recording link (none after `link = nullptr`), the group name is
// what the test sets, and each modal dialog takes the next queued answer
// (IDCANCEL when none is queued) and keeps its id in `dialogs`.
class CFakeE911KeyHost : public CE911KeyHost {
public:
    CFakeE911KeyHost() { InstallE911KeyHost(this); }
    ~CFakeE911KeyHost() override { InstallE911KeyHost(nullptr); }
    CFakeE911KeyHost(const CFakeE911KeyHost&) = delete;
    CFakeE911KeyHost& operator=(const CFakeE911KeyHost&) = delete;

    CNetworkManagerDlg* GetServerLink() override { return link; }
    std::string GetCurrentGroupName() override { return groupName; }
    int RunMessageEntry(std::string& message) override { return Answer(kMessageEntryDialog, message); }
    int RunAliRequest(std::string& number) override { return Answer(kAliRequestDialog, number); }

    // The answer and the text of the next modal dialog.
    void SetNextAnswer(int answer, std::string text = {}) { m_answers.emplace_back(answer, std::move(text)); }

    CRecordingNetworkManager server;
    CNetworkManagerDlg* link = &server;
    std::string groupName;
    std::vector<int> dialogs;

private:
    int Answer(int dialog, std::string& text) {
        dialogs.push_back(dialog);
        if (m_answers.empty()) {
            text.clear();
            return IDCANCEL;
        }
        auto [answer, entered] = std::move(m_answers.front());
        m_answers.pop_front();
        text = answer == IDOK ? entered : std::string();
        return answer;
    }

    std::deque<std::pair<int, std::string>> m_answers;
};
