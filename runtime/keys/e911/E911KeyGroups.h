#pragma once

#include <cstdint>

class CData;

// What the E911 ANI and ALI keys share: the group their function data
// names, their operator messages, and the site information and call notes
// keys they keep in step.
namespace E911Keys {

// Operator messages.

// The group number of an E911 ANI or ALI key's function data (1 to 64);
// 0 without data or for data of another kind.
int GroupOf(const CData* data);

// Tells the group's site information and call notes keys the number of
// the caller now looked at.
void NotifyCallerNumber(int group, const char* number);

}  // namespace E911Keys
