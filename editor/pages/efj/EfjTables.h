#pragma once

#include "editor/pages/efj/CEFJTablePage.h"

// The four tables of the trunking setup sheet.
const CEFJTableSpec& EfjSiteTable();
const CEFJTableSpec& EfjGroupTable();
const CEFJTableSpec& EfjUnitTable();
const CEFJTableSpec& EfjStatusTable();
