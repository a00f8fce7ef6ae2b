#pragma once

#include <cstdint>
#include <string>

#include "tests/support/CByteBuilder.h"

// The stored fields of a key, for hand-built key blocks.
struct KeyFixture {
    uint16_t wordA = 1;
    uint16_t wordB = 0;
    uint16_t wordC = 0;
    std::string label;
    std::string functionName;
    uint16_t typeId = 0;
    std::string comment;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 80;
    int32_t height = 40;
    int32_t action = 2;
    int32_t style = 0;
    int32_t lines = 1;
    std::string textD;
    std::string textE;
    std::string offText;
    std::string onText;
};

// A key block as the key writes it, up to its function object record.
inline CByteBuilder& KeyBlockHead(CByteBuilder& b, const KeyFixture& k) {
    return b.DWord(1)
        .Word(k.wordA)
        .Word(k.wordB)
        .Word(k.wordC)
        .String(k.label)
        .String(k.functionName)
        .Word(k.typeId)
        .String(k.comment);
}

// A look block with the default values and the given text.
inline CByteBuilder& LookBlock(CByteBuilder& b, const std::string& text) {
    return b.DWord(1).String(text).DWord(0).DWord(0x808080).DWord(0x808080).DWord(4).DWord(4).DWord(0);
}

// The rest of a key block after its function object record.
inline CByteBuilder& KeyBlockTail(CByteBuilder& b, const KeyFixture& k) {
    b.DWord(static_cast<uint32_t>(k.x))
        .DWord(static_cast<uint32_t>(k.y))
        .DWord(static_cast<uint32_t>(k.width))
        .DWord(static_cast<uint32_t>(k.height))
        .DWord(static_cast<uint32_t>(k.action))
        .DWord(static_cast<uint32_t>(k.style))
        .DWord(static_cast<uint32_t>(k.lines))
        .String(k.textD)
        .String(k.textE);
    LookBlock(b, k.offText);
    return LookBlock(b, k.onText);
}

// A whole key block without a function object.
inline CByteBuilder& KeyBlockWithoutFunction(CByteBuilder& b, const KeyFixture& k) {
    KeyBlockHead(b, k).Word(0);
    return KeyBlockTail(b, k);
}
