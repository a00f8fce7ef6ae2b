#pragma once

class CErrorLog;
class QWidget;

// Explains a QPL source/destination loop error (codes 150 to 161) of the
// error log's record by the texts of its two lines; false for a missing
// record or any other code.
bool ExplainQplLoopError(QWidget* parent, const CErrorLog& log, int recordIndex);
