#pragma once

#include <cstdint>

// The Baudot (ITA2-style) codes a TDD line speaks. Two shift codes switch
// between the letters row and the figures row; line feed, carriage return
// and space are in both rows.
inline constexpr uint8_t kTddShiftLetters = 31;
inline constexpr uint8_t kTddShiftFigures = 27;
inline constexpr uint8_t kTddLineFeed = 2;
inline constexpr uint8_t kTddCarriageReturn = 8;
inline constexpr uint8_t kTddSpace = 4;

// Whether the character is sent from the figures row: '!' to '?', '[' to
// '^', '`' and '{' to '}'.
bool IsTddFiguresChar(char c);
// The figures-row code of a figures character; 4 for the asterisk and for
// any character that is not one.
uint8_t TddFiguresCode(char c);
// The letters-row code of an upper-case letter or '@' (the code of 'X');
// 4 for any other character.
uint8_t TddLettersCode(char c);
