#pragma once

#include <string>
#include <string_view>

#include "runtime/keys/console/CCountdownView.h"
#include "runtime/ui/keys/CScreenKey.h"

// The key view of a window timer: while the timer runs, the down look's
// caption shows the time left after its first line.
class CTimerKey : public CScreenKey, public CCountdownView {
public:
    // Keeps the down look's caption to restore it later.
    CTimerKey(CKelvoKey& key, CKeyDocument* document);

    // Cuts the down caption at its first carriage return and appends the
    // text, within 31 characters (the kept caption is shortened to make
    // room); then draws the down caption over the whole down face on the
    // view. A text longer than 31 characters leaves the caption cut and
    // draws nothing. A text that starts with a line break thus replaces the
    // countdown shown before.
    void ShowCountdown(std::string_view text) override;
    // The down caption becomes the kept one again (nothing is drawn).
    void RestoreCaption() override;

    const std::string& SavedCaption() const { return m_strSavedCaption; }

    // The caption cut at its first carriage return with the text appended
    // within 31 characters; false (caption only cut) when the text alone is
    // longer.
    static bool ComposeCountdown(std::string& caption, std::string_view text);

private:
    std::string m_strSavedCaption;
};
