#!/usr/bin/env python3
"""Writes the recall recorder index fixtures byte by byte (not through the
program's own save), so the tests hold the program to the file layout."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def recording(sequence, key, start, seconds, samples, first, last):
    return struct.pack('<ihhiiiii', 1, sequence, key, start, seconds, samples, first, last)


def index(position, next_key, owners, recordings):
    table = list(owners) + [0] * (540 - len(owners))
    body = struct.pack('<iih', 1, position, next_key) + struct.pack('<540h', *table)
    body += struct.pack('<i', len(recordings)) + b''.join(recordings)
    return body


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# A ring of 6 blocks: recording 2 owns blocks 4, 5 and 0 (it wraps over the
# ring's end), recording 3 owns block 1; the next block goes to 2.
write('TELREC.RCI', index(2, 4, [2, 3, 0, 0, 2, 2], [
    recording(1, 2, 1700000000, 30, 330750, 4, 0),
    recording(2, 3, 1700000040, 5, 55125, 1, 1),
]))

# Damaged indexes of the same ring.
damaged = bytearray(index(0, 2, [1], [recording(1, 1, 1700000000, 10, 110250, 0, 0)]))
struct.pack_into('<i', damaged, 1094 - 4, 5)  # five recordings, one present
write('count_past_end.RCI', bytes(damaged))
write('block_outside_ring.RCI', index(0, 2, [1], [recording(1, 1, 1700000000, 10, 110250, 0, 6)]))
write('owner_unknown.RCI', index(0, 2, [7], [recording(1, 1, 1700000000, 10, 110250, 0, 0)]))
