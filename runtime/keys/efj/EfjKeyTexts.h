#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/keys/core/KeyColours.h"

class CKeyView;

// The status line texts and colours the trunking keys show, and the names
// they show for talk groups and radio units. Colours as the key views take
// them (0x00BBGGRR).
namespace EfjKeyTexts {

struct SLine {
    int line;
    std::string_view text;
    uint32_t textColour;
    uint32_t backColour;
};

inline constexpr SLine kCalling{2, "Calling", RGB(255, 255, 0), RGB(0, 0, 0)};
inline constexpr SLine kNoAnswer{2, "No Ans.", RGB(255, 255, 255), RGB(255, 0, 0)};
inline constexpr uint32_t kNameText = RGB(255, 255, 255);
inline constexpr uint32_t kGroupNameBack = RGB(0, 128, 128);
inline constexpr uint32_t kUnitNameBack = RGB(0, 128, 0);

// The talk group's or unit's name from the trunking database; its number
// when it is not defined there.
std::string GroupName(uint16_t groupId);
std::string UnitName(uint16_t unitId);
// A unit's site and home; 1 and 1 when it is not defined.
void UnitSiteAndHome(uint16_t unitId, uint16_t& site, uint16_t& home);

void Show(CKeyView& view, const SLine& line);
// Line 1: a talk group's or a unit's name.
void ShowGroupName(CKeyView& view, uint16_t groupId);
void ShowUnitName(CKeyView& view, uint16_t unitId);

}  // namespace EfjKeyTexts

namespace EfjKeyTexts {

// The unit chooser for a unit key's unit: on OK the unit becomes the chosen
// one, the key goes on and shows its name and `state`; cancelled, the key
// goes off. True on OK.
bool ChooseUnit(CKeyView& view, uint16_t& unitId, const SLine& state);

}  // namespace EfjKeyTexts
