#pragma once

// The days of a month (1 to 12) of a two-digit year: 96 to 99 are taken as
// 1996 to 1999, every other year as 20yy. 28 to 31; 0 for a month out of
// range.
int DaysInMonth(int twoDigitYear, int month);
