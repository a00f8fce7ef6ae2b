#pragma once

#include "platform/CProfile.h"

// The editor's profile "kelvowin.ini" beside the position program's.
CProfile EditorProfile();
