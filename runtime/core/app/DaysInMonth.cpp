/*
 * Gives the length of a month, working out the full year only for February.
 */
#include "runtime/core/app/DaysInMonth.h"

int DaysInMonth(int twoDigitYear, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2: {
            // 96 gives 1996 and 0 gives 2000, both leap years.
            const int year = twoDigitYear >= 96 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            return leap ? 29 : 28;
        }
        default:
            return month >= 1 && month <= 12 ? 31 : 0;
    }
}
