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
// silent. The installed operator message sink hears the code.
void ShowOperatorMessage(int code);
