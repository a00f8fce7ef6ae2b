#pragma once

// Numbers of the error log that more than one part of the program raises:
// the start-up and the background supervision both find a local interface
// card or an own PIC that does not answer.
namespace ErrorNumber {
inline constexpr int CicNotResponding = 131;
inline constexpr int PicNotResponding = 134;
}  // namespace ErrorNumber
