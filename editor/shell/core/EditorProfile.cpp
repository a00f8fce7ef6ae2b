/*
 * Takes the folder from the program profile's path, so both profiles share it.
 */
#include "editor/shell/core/EditorProfile.h"

CProfile EditorProfile() {
    return CProfile(CProfile::ProgramProfile().Path().parent_path() / "kelvowin.ini");
}
