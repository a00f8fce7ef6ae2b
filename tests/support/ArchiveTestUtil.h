#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CArchive.h"
#include "platform/CObject.h"

// The bytes of an object's own block (no object record), as Serialize stores it.
std::vector<uint8_t> StoreBlock(CObject& obj);
// Loads an object's own block from bytes; returns the bytes left unread.
size_t LoadBlock(CObject& obj, const std::vector<uint8_t>& bytes);
// The bytes of an object record (class record and block) as WriteObject stores it.
std::vector<uint8_t> StoreRecord(const CObject* obj);
// Reads one owned object record of the expected class from bytes; the
// archive must be consumed exactly.
std::unique_ptr<CObject> LoadRecord(const std::vector<uint8_t>& bytes, const CRuntimeClass* expected);
