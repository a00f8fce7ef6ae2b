#pragma once

#include <array>
#include <span>
#include <string>

// One audio path of the CAM's tests, in the order every test packet and
// answer carries them: its check box (id and caption), the caption that
// names it in lists, its lamp and its explanation page.
struct CamPathEntry {
    static constexpr int kCount = 38;

    const char* checkId;
    const char* checkCaption;
    const char* caption;
    const char* ledId;
    const char* page;

    static const std::array<CamPathEntry, kCount> kPaths;

    // What the results of a full test point to (passed by path), as the
    // technician is told: the circuits of the first matching fail pattern,
    // else of the first step of the decision walk that holds, else that no
    // failure matches. Every path passed: that there is none. Call only
    // with every path tested.
    static std::string IndicatedFailures(std::span<const bool, kCount> passed);
};
