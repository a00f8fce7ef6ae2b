#!/usr/bin/env python3
"""Writes the hand-built files the stored-format test reads.

Every byte is spelled out here from the file layouts, not produced by the
program's own save functions, so a change in how the program writes a file
cannot silently change what the test expects it to read. Run it from any
folder; it writes next to itself. The damaged files double as seeds for the
loaders' fuzz targets.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


class Bytes:
    def __init__(self):
        self.data = bytearray()

    def byte(self, v):
        self.data += struct.pack('<B', v)
        return self

    def word(self, v):
        self.data += struct.pack('<H', v)
        return self

    def dword(self, v):
        self.data += struct.pack('<I', v)
        return self

    def raw(self, b):
        self.data += b
        return self

    def string(self, text):
        # Length prefix: a byte below 255, else 0xFF and a word below 0xFFFE.
        b = text.encode('cp1252')
        if len(b) < 255:
            self.byte(len(b))
        else:
            self.byte(0xFF).word(len(b))
        return self.raw(b)

    def count(self, n):
        # Collection count: a word, or 0xFFFF and a dword from 0xFFFF on.
        return self.word(n) if n < 0xFFFF else self.word(0xFFFF).dword(n)

    def new_class(self, name, schema=0):
        # First object of a class: tag 0xFFFF, schema, name length, name.
        return self.word(0xFFFF).word(schema).word(len(name)).raw(name.encode('ascii'))

    def class_ref(self, index):
        # A later object of a class already named: 0x8000 | the class's index.
        return self.word(0x8000 | index)


def write(folder, name, data):
    path = HERE / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(bytes(data))


def phone_books():
    good = (Bytes().dword(1)
            .count(2).string('Fire HQ').string('Police')
            .count(2).string('5550100').string('5550199')
            .count(2).string('').string('5550198')
            .count(2).string('Station 1').string(''))
    write('phonebook', 'v1-two-entries.dat', good.data)
    write('phonebook', 'damaged-cut.dat', good.data[:30])
    write('phonebook', 'damaged-hostile-count.dat', Bytes().dword(1).word(0xFFFF).dword(0xFFFFFFF0).data)
    # One empty name more than a book holds; padding the other three arrays
    # to its length once made a 64 KB file take megabytes.
    many = Bytes().dword(1).count(0xFFFF).raw(bytes(0xFFFF)).count(0).count(0).count(0)
    write('phonebook', 'damaged-too-many-names.dat', many.data)


def passwords():
    def entry(b, name, password):
        return b.dword(1).string(name).string(password)

    good = Bytes().dword(1).count(2)
    entry(good.string('17').new_class('COpPasswordEntry'), 'Ann Smith', 'tulip-42')
    entry(good.string('23').class_ref(1), 'Bob Jones', 'Secret99')
    write('passwords', 'v1-two-operators.dat', good.data)
    # A stored hash asking for ten million rounds: loads, matches nothing.
    hostile = Bytes().dword(1).count(1)
    entry(hostile.string('17').new_class('COpPasswordEntry'), 'Ann Smith',
          '$pbkdf2-sha256$10000000$' + '00' * 16 + '$' + '11' * 32)
    write('passwords', 'v1-hostile-rounds.dat', hostile.data)
    write('passwords', 'damaged-cut-first-entry.dat', good.data[:30])
    write('passwords', 'damaged-hostile-count.dat', Bytes().dword(1).word(0xFFFF).dword(0x7FFFFFFF).data)


def ali_definitions():
    def field(b, name, start, length, number):
        return b.dword(1).string(name).dword(start).dword(length).dword(number)

    good = Bytes().dword(1).dword(80).count(2)
    field(good.string('Calling Number').new_class('CE911AliField'), 'Calling Number', 1, 10, 1)
    field(good.string('NPA').class_ref(1), 'NPA', 11, 3, 0)
    write('alidefs', 'v1-two-fields.dat', good.data)
    write('alidefs', 'damaged-cut.dat', good.data[:-3])
    wrong = Bytes().dword(1).dword(80).count(1)
    field(wrong.string('NPA').new_class('CNoSuchField'), 'NPA', 11, 3, 0)
    write('alidefs', 'damaged-unknown-class.dat', wrong.data)


def group_registry():
    good = Bytes().dword(1).string('Day').count(2)
    good.string('Day').new_class('CGroupData').dword(1).string('Day Shift').dword(7).word(3)
    good.string('Night').class_ref(1).dword(1).string('Night Shift').dword(0).word(0)
    write('groups', 'v1-two-groups.dat', good.data)
    write('groups', 'damaged-cut.dat', good.data[:-1])
    # A later object naming a class index never defined.
    bad_ref = Bytes().dword(1).string('Day').count(1)
    bad_ref.string('Day').class_ref(5).dword(1).string('Day Shift').dword(7).word(3)
    write('groups', 'damaged-bad-class-index.dat', bad_ref.data)


def efj_database():
    def database(unit_schema):
        b = Bytes().dword(1).dword(0x1234)
        b.count(1).word(1234).new_class('CEFJ_UIDEntry', unit_schema).dword(1).string('Unit A').word(3).word(0)
        b.count(1).word(7).new_class('CEFJ_GIDEntry', 1).dword(1).string('Group 7').word(1).word(2).word(25)
        b.count(1).word(3).new_class('CEFJ_SiteEntry', 1).dword(1).string('North').word(2)
        b.count(1).word(5).new_class('CEFJ_StatusEntry', 1).dword(1).string('En route')
        return b

    write('efj', 'v1-one-of-each.dat', database(1).data)
    # The entry classes are written with schema 1; another schema is refused.
    write('efj', 'damaged-wrong-schema.dat', database(0).data)
    write('efj', 'damaged-cut.dat', database(1).data[:-4])


if __name__ == '__main__':
    phone_books()
    passwords()
    ali_definitions()
    group_registry()
    efj_database()
