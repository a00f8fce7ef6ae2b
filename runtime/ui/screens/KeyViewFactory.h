#pragma once

#include <memory>

class CKelvoKey;
class CKeyDocument;
class CScreenKey;

// The key view of a stored key, of the class its stored function type asks
// for; it takes over the key's function object. Types whose views come
// later (lists, edits, browsers, trunking cells) and every unknown type get
// a plain screen key.
std::unique_ptr<CScreenKey> CreateKeyView(CKelvoKey& key, CKeyDocument* document);
