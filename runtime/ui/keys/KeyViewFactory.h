#pragma once

#include <memory>

class CKelvoKey;
class CKeyDocument;
class CMessageBoxID2TextMap;
class CScreenKey;

// The key view of a stored key, of the class its function type shows with:
//
// | function type                            | key view          |
// |------------------------------------------|-------------------|
// | 14 channel cell                          | CChannelCellKey   |
// | 45 external recorder, first field 0      | CRecorderKey      |
// | 67 window timer                          | CTimerKey         |
// | 71 message box receive                   | CMessageTextKey   |
// | 84 ANI emergency indicator               | CIndicatorKey     |
// | 106, 121, 133 dial, caller ID, ANI       | CTextDisplayKey   |
// | 134 E911 ALI display                     | CAliTextKey       |
// | 141 E911 TDD display                     | CTddFormKey       |
//
// Every other type, and a key without a function, gets a plain CScreenKey.
// The key view takes over the stored key's function object. The message box
// texts serve the message box receive keys and outlive them.
std::unique_ptr<CScreenKey> CreateKeyView(CKelvoKey& key, CKeyDocument* document,
                                          const CMessageBoxID2TextMap& messageTexts);
