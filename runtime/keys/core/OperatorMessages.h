#pragma once

#include <cstddef>
#include <string_view>

// Numbered operator messages: why the position refused an operator action.
// Handlers pass the codes around as results and show them here.

inline constexpr size_t kOperatorMessageTextSize = 128;

// The text of a code; empty for 0 and for a code that has none.
std::string_view OperatorMessageText(int code);
// 0, 601 and 602 are shown without the error sound.
bool IsSilentOperatorMessage(int code);

// Shows the code's text in the main window's message pane, where it stays
// until the next message (an unknown code empties the pane), and plays the
// error sound (Play Sound 32874 with 0 to the main frame) unless the code is
// silent. The installed operator message sink hears the code. A message
// held for a press (ShowAcceptedPressMessage) is shown first.
void ShowOperatorMessage(int code);

// Shows the message of a press its handler accepts (0, which empties the
// pane, or a warning the press goes ahead with). While a key press flow runs
// on this thread (a COperatorMessageHold lives) it is held until the flow
// ends, after the packet the press sends: neither the pane nor, without a
// main window, the log line it writes comes before the packet. Messages
// keep their order: another message shows the held one first. Outside a
// press flow it is shown at once.
void ShowAcceptedPressMessage(int code);

// Lives while a key press flow runs (see ShowAcceptedPressMessage); the
// outermost one shows the message held, if any, as it goes.
class COperatorMessageHold {
public:
    COperatorMessageHold();
    ~COperatorMessageHold();
    COperatorMessageHold(const COperatorMessageHold&) = delete;
    COperatorMessageHold& operator=(const COperatorMessageHold&) = delete;
};
