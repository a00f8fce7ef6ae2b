#pragma once

// Control ids that several function pages give the same control. The pages'
// tables lay the control out under its id and the pages find it by the same
// name, so each id is written once.
namespace function_controls {

// The buttons beside a page's list that add, edit and delete an entry.
inline constexpr int kAddId = 1160;
inline constexpr int kEditId = 1092;
inline constexpr int kDeleteId = 1158;
// The telephone line list of the phone and E911 pages.
inline constexpr int kLineId = 1204;
// The list of steps of the macro and custom encoder format pages.
inline constexpr int kStepListId = 1097;
// The screen list of the pages that choose a screen.
inline constexpr int kScreenListId = 8015;

}  // namespace function_controls
