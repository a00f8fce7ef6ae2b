/*
 * Holds the table of CAM audio paths and turns a set of pass and fail results into a text naming
 * the circuits that are likely at fault. IndicatedFailures() first deals with a full pass, then
 * looks for an exact match among fixed failure patterns, and last walks an ordered list of looser
 * rules. The three stages share the numbering of kPaths: results, pattern characters and the
 * numbers in the rules are all positions in that table. The function keeps no state, so its answer
 * depends on the results passed in alone.
 */
#include "runtime/diag/dialogs/CamPathEntry.h"

#include <algorithm>
#include <initializer_list>

#include "runtime/diag/dialogs/DiagTexts.h"

// The position in this table is the path number that the patterns and rules below rely on, so
// moving a row would shift the diagnosis. The two sides of a speaker aren't neighbours: "Select
// Speaker -" is path 8 and "Select Speaker +" path 13.
const std::array<CamPathEntry, CamPathEntry::kCount> CamPathEntry::kPaths{{
    {"1008", "Headset Mic", "CAM Headset Mic", "1327", "Cam_Headset_Mic.html"},
    {"1010", "Select Record", "CAM Select Record", "1347", "Cam_Select_Record.html"},
    {"1011", "Unselect Record", "CAM Unselect Record", "1348", "Cam_Unselect_Record.html"},
    {"1013", "Tel Talk Out", "CAM Tel Talk Out", "1350", "Cam_Tel_Talk_Out.html"},
    {"1009", "Dynamic Mic", "CAM Dynamic Mic", "1346", "Cam_Dynamic_Mic.html"},
    {"1016", "Headset Jack 1", "CAM Headset Jack 1", "1353", "Cam_Headset_Jack_1.html"},
    {"1017", "Headset Jack 2", "CAM Headset Jack 2", "1354", "Cam_Headset_Jack_2.html"},
    {"1015", "Headset Jack Box", "CAM Heaset Jack Box", "1352", "Cam_Headset_Jack_Box.html"},
    {"1019", "Select Speaker -", "CAM Select Speaker Minus", "1356", "Cam_Select_Speaker_Minus.html"},
    {"1012", "Telephone Record", "CAM Telephone Record", "1349", "Cam_Tel_Record.html"},
    {"1021", "Unselect Speaker -", "CAM Unselect Speaker Minus", "1358", "Cam_Unselect_Speaker_Minus.html"},
    {"1023", "Mon 1 Speaker -", "CAM Monitor 1 Speaker Minus", "1360", "Cam_Monitor_1_Speaker_Minus.html"},
    {"1025", "Mon 2 Speaker -", "CAM Monitor 2 Speaker Minus", "1362", "Cam_Monitor_2_Speaker_Minus.html"},
    {"1018", "Select Speaker +", "CAM Select Speaker Plus", "1355", "Cam_Select_Speaker_Minus.html"},
    {"1014", "Tel Talk In", "CAM Tel Talk In", "1351", "Cam_Tel_Talk_In.html"},
    {"1020", "Unselect Speaker +", "CAM Unselect Speaker Plus", "1357", "Cam_Unselect_Speaker_Plus.html"},
    {"1022", "Mon 1 Speaker +", "CAM Monitor 1 Speaker Plus", "1359", "Cam_Monitor_1_Speaker_Plus.html"},
    {"1024", "Mon 2 Speaker +", "CAM Monitor 2 Speaker Plus", "1361", "Cam_Monitor_2_Speaker_Plus.html"},
    {"1027", "Mon 3 Speaker -", "CAM Monitor 3 Speaker Minus", "1364", "Cam_Monitor_3_Speaker_Minus.html"},
    {"1343", "Aux 1 Input", "CAM Aux 1 Input", "1380", "Cam_Aux_1_Input.html"},
    {"1329", "Mon 4 Speaker -", "CAM Monitor 4 Speaker Minus", "1366", "Cam_Monitor_4_Speaker_Minus.html"},
    {"1331", "Mon 5 Speaker -", "CAM Monitor 5 Speaker Minus", "1368", "Cam_Monitor_5_Speaker_Minus.html"},
    {"1333", "Mon 6 Speaker -", "CAM Monitor 6 Speaker Minus", "1370", "Cam_Monitor_6_Speaker_Minus.html"},
    {"1026", "Mon 3 Speaker +", "CAM Monitor 3 Speaker Plus", "1363", "Cam_Monitor_3_Speaker_Plus.html"},
    {"1342", "Ext. Encoder Input", "CAM External Encoder Input", "1379", "Cam_External_Encoder_Input.html"},
    {"1328", "Mon 4 Speaker +", "CAM Monitor 4 Speaker Plus", "1365", "Cam_Monitor_4_Speaker_Plus.html"},
    {"1330", "Mon 5 Speaker +", "CAM Monitor 5 Speaker Plus", "1367", "Cam_Monitor_5_Speaker_Plus.html"},
    {"1332", "Mon 6 Speaker +", "CAM Monitor 6 Speaker Plus", "1369", "Cam_Monitor_6_Speaker_Plus.html"},
    {"1335", "Mon 7 Speaker -", "CAM Monitor 7 Speaker Minus", "1372", "Cam_Monitor_7_Speaker_Minus.html"},
    {"1345", "Aux 3 Input", "CAM Aux 3 Input", "1382", "Cam_Aux_3_Input.html"},
    {"1337", "Mon 8 Speaker -", "CAM Monitor 8 Speaker Minus", "1374", "Cam_Monitor_8_Speaker_Minus.html"},
    {"1339", "Mon 9 Speaker -", "CAM Monitor 9 Speaker Minus", "1376", "Cam_Monitor_9_Speaker_Minus.html"},
    {"1341", "Mon 10 Speaker -", "CAM Monitor 10 Speaker Minus", "1378", "Cam_Monitor_10_Speaker_Minus.html"},
    {"1334", "Mon 7 Speaker +", "CAM Monitor 7 Speaker Plus", "1371", "Cam_Monitor_7_Speaker_Plus.html"},
    {"1344", "Aux 2 Input", "CAM Aux 2 Input", "1381", "Cam_Aux_2_Input.html"},
    {"1336", "Mon 8 Speaker +", "CAM Monitor 8 Speaker Plus", "1373", "Cam_Monitor_8_Speaker_Plus.html"},
    {"1338", "Mon 9 Speaker +", "CAM Monitor 9 Speaker Plus", "1375", "Cam_Monitor_9_Speaker_Plus.html"},
    {"1340", "Mon 10 Speaker +", "CAM Monitor 10 Speaker Plus", "1377", "Cam_Monitor_10_Speaker_Plus.html"},
}};

namespace {

// 1 where a path is expected to fail, path 0 first.
struct SFailPattern {
    // Needs a character for each of the kCount paths, since the match indexes the string without
    // looking for its end.
    const char* paths;
    const char* circuits;
};
// The first row, for instance, expects paths 0 to 7, 9 and 14 to fail and the rest to pass. No two
// rows are alike and a match must be exact, so their order doesn't affect the result.
constexpr std::array<SFailPattern, 7> kFailPatterns{{
    {"11111111010000100000000000000000000000", "U14"},
    {"00000000111111111100000000000000000000", "U15"},
    {"00000000000000000011111111110000000000", "U16"},
    {"00000000000000000000000000001111111111", "U17"},
    {"00000000000110001100000000000000000000", "U23"},
    {"00000000000000000010100101000000000000", "U24"},
    {"00000000000000000000000000001011010110", "U26"},
}};

}  // namespace

// Expects the results in path order, true for a pass. The answer is a single text: the first stage
// that reaches a decision returns, and later ones aren't consulted.
std::string CamPathEntry::IndicatedFailures(std::span<const bool, kCount> passed) {
    auto p = [&](int path) { return passed[static_cast<size_t>(path)]; };
    auto anyPassed = [&](std::initializer_list<int> paths) {
        return std::any_of(paths.begin(), paths.end(), p);
    };
    auto anyFailed = [&](std::initializer_list<int> paths) {
        return std::any_of(paths.begin(), paths.end(), [&](int path) { return !p(path); });
    };
    auto shown = [](const char* circuits) { return FormatDiag("Indicated IC Failure(s) = %s", circuits); };
    constexpr const char* kNone = "No indicated failure matches found";

    // Needs its own answer, because a full pass fits no pattern and no step and would otherwise
    // end in kNone.
    if (std::all_of(passed.begin(), passed.end(), [](bool ok) { return ok; })) {
        return "All tests passed, no indicated failures";
    }
    // The patterns have to come before the walk. With exactly the U14 set failed, the walk's first
    // step would hold on paths 0 and 4, find none of its eight other paths passed, and report no
    // match.
    for (const SFailPattern& row : kFailPatterns) {
        bool matches = true;
        for (int path = 0; path < kCount && matches; ++path) {
            // A path agrees when '1' meets a failure or '0' a pass. The first disagreement ends
            // the row, so one extra failed path is enough to lose the match.
            matches = (row.paths[path] == '1') == !p(path);
        }
        if (matches) {
            return shown(row.circuits);
        }
    }
    // The decision walk: the first step that holds decides, naming its
    // circuits when its condition on the passed paths is met, else none.
    struct SStep {
        bool holds;
        bool names;
        const char* circuits;
    };
    // Order carries meaning, as a step is reached when those before it didn't hold. Path 5 failing
    // alone slips by the first three steps and gives "U18"; with path 6 failed too the same step
    // gives "U13, U18". The U19 step is thus reached with path 5 passed.
    const SStep steps[] = {
        {!p(0) && !p(4), anyPassed({1, 2, 3, 5, 6, 7, 9, 14}), "U9"},
        {anyFailed({1, 2, 4}), anyPassed({0, 3, 4, 5, 6, 7, 9, 14}), "U21"},
        {anyFailed({3, 7}), anyPassed({0, 1, 2, 4, 5, 6, 9, 14}), "U20"},
        {!p(5), !p(6) || anyPassed({0, 1, 2, 3, 7, 9, 14}), p(6) ? "U18" : "U13, U18"},
        {!p(6), p(5) && anyPassed({0, 1, 2, 3, 4, 7, 9}), "U19"},
        {anyFailed({8, 10, 13, 15}), anyPassed({9, 11, 12, 14, 16, 17}), "U22"},
        {anyFailed({9, 14}), anyPassed({0, 1, 2, 3, 4, 5, 6, 7}) && anyPassed({8, 10, 11, 12, 15, 16, 17}),
         "U10"},
        {anyFailed({11, 12, 16, 17}), anyPassed({8, 9, 10, 13, 14, 15}), "U23"},
        {anyFailed({18, 20, 23, 25}), anyPassed({19, 21, 22, 24, 25, 26}), "U24"},
        {anyFailed({19, 24}), anyPassed({18, 20, 21, 22, 23, 25, 26, 27}), "U11"},
        {anyFailed({21, 22, 26, 27}), anyPassed({18, 19, 20, 23, 24, 25}), "U25"},
        {anyFailed({28, 30, 31, 33, 35, 36}), anyPassed({29, 32, 34, 37}), "U26"},
        {anyFailed({29, 34}), anyPassed({28, 30, 31, 32, 33, 35, 36, 37}), "U12"},
        {anyFailed({32, 37}), anyPassed({28, 29, 30, 31, 33, 34, 35, 36}), "U27"},
    };
    // With faults in two groups the earlier step wins: paths 8 and 18 failed give U22, and U24
    // isn't mentioned. A step that holds but lacks its passed paths ends the walk with kNone
    // instead of trying the next.
    for (const SStep& step : steps) {
        if (step.holds) {
            return step.names ? shown(step.circuits) : kNone;
        }
    }
    // Reached when path 0 alone failed: each of paths 1 to 37 can make some step hold by itself,
    // while path 0 counts only together with path 4.
    return kNone;
}
