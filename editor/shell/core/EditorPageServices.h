#pragma once

#include "editor/pages/function/CPageServices.h"

struct CEditorData;

// The parts of the editor's data the parameter pages work on.
CPageServices MakePageServices(CEditorData& data);
