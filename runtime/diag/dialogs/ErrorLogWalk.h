#pragma once

#include <functional>

struct CErrorRecord;
class CErrorLog;

// Walks the error log's records from the oldest to the newest under the
// log's lock: with all 5000 records in use, from the write position to the
// end and then from 0 up to the write position; else from 0 up to the write
// position. The visitor gets each record's ring index and the record.
void WalkErrorLog(const CErrorLog& log,
                  const std::function<void(int index, const CErrorRecord& record)>& visit);
