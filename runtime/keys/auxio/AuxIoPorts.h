#pragma once

#include <cstdint>

// Which bit of an owner's input or relay bits an I/O port stands for. The
// position's own interface card has 16-bit words: ports 0 to 11 are bits 0
// to 11, port 12 ("Tel 1") bit 14 and port 13 ("Tel 2") bit 15; bits 12 and
// 13 are not used. A channel or telephone card has bytes: ports 0 to 5 are
// bits 0 to 5. A port outside its owner's table has no bit (mask 0), so a
// key on it acts on nothing.
uint16_t LocalPortMask(int port);
uint8_t CardPortMask(int port);
