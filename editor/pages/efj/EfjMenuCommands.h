#pragma once

#include <cstdint>

// The editor's commands that take the trunking (EFJ) menus away and put them
// back. The trunking setup posts them when trunking is switched off or on;
// the main frame carries them out.
inline constexpr uint32_t kCmdDisableEfjMenus = 32815;
inline constexpr uint32_t kCmdEnableEfjMenus = 32816;
