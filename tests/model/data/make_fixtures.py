#!/usr/bin/env python3
"""Writes the hand-built files the stored-format test reads.

Every byte is spelled out here from the file layouts, not produced by the
program's own save functions, so a change in how the program writes a file
cannot silently change what the test expects it to read. Run it from any
folder; it writes next to itself. The damaged files double as seeds for the
loaders' fuzz targets.
"""
import hashlib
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
    # A stored hash asking for ten million rounds: loads, matches nothing. It
    # is the genuine hash of the password, so only the bound on the rounds
    # keeps it from opening (after seconds of work).
    hostile = Bytes().dword(1).count(1)
    hostile_salt = bytes(16)
    hostile_digest = hashlib.pbkdf2_hmac('sha256', b'tulip-42', hostile_salt, 10000000, 32)
    entry(hostile.string('17').new_class('COpPasswordEntry'), 'Ann Smith',
          '$pbkdf2-sha256$10000000$' + hostile_salt.hex() + '$' + hostile_digest.hex())
    write('passwords', 'v1-hostile-rounds.dat', hostile.data)
    # Entries written since passwords are hashed carry version 2 and a salted
    # PBKDF2-HMAC-SHA256 form (here with the fewest rounds a form may ask).
    salt = bytes(range(16))
    digest = hashlib.pbkdf2_hmac('sha256', b'tulip-42', salt, 1000, 32)
    hashed = Bytes().dword(1).count(1).string('17').new_class('COpPasswordEntry')
    hashed.dword(2).string('Ann Smith').string('$pbkdf2-sha256$1000$' + salt.hex() + '$' + digest.hex())
    write('passwords', 'v2-hashed.dat', hashed.data)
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


def screens():
    def header(b, version, name, colour, x, y, full, stationary):
        b.dword(version).string(name).dword(colour).word(x).word(y).byte(full)
        return b.byte(stationary) if version >= 2 else b

    def look(b, text):
        # version, text, then five colour and size words and a flag, defaults
        return b.dword(1).string(text).dword(0).dword(0x808080).dword(0x808080).dword(4).dword(4).dword(0)

    def key(b, tag, comment, type_id, function, x, off_text):
        b.raw(tag)
        b.dword(1).word(1).word(0).word(0).string('').string('').word(type_id).string(comment)
        b.raw(function)
        for value in (x, 0, 80, 40, 2, 0, 1):
            b.dword(value)
        b.string('').string('')
        look(b, off_text)
        return look(b, '')

    # Class and object indices count together from 1: CKelvoKey 1, key 2,
    # CSpeakerOverride 3, its object 4, key 5.
    speaker = (Bytes().new_class('CSpeakerOverride').dword(1)
               # function base block, version 3: binding mask, sub-index,
               # binding kind, assignable channel, type id, card reference
               .dword(3).word(0x4000).word(0).word(0x0040).word(0).word(54)
               .dword(1).word(0).word(0).word(0))
    good = Bytes().dword(1)
    header(good, 2, 'MAIN', 0x0080FFFF, 1024, 768, 0, 1)
    good.count(2)
    key(good, Bytes().new_class('CKelvoKey').data, 'Override', 54, speaker.data, 0, 'Spkr')
    key(good, Bytes().class_ref(1).data, 'Blank', 0, Bytes().word(0).data, 80, '')
    write('screen', 'v2-two-keys.scn', good.data)

    v1 = Bytes().dword(1)
    header(v1, 1, 'OLD', 0x00FF0000, 10, 20, 1, 0)
    v1.count(0)
    write('screen', 'v1-no-keys.scn', v1.data)

    write('screen', 'damaged-cut.scn', good.data[:-5])
    write('screen', 'damaged-hostile-key-count.scn', header(Bytes().dword(1), 2, 'X', 0, 0, 0, 1, 0).count(0x10000000).data)
    unknown = Bytes().dword(1)
    header(unknown, 2, 'MAIN', 0x0080FFFF, 0, 0, 1, 0)
    unknown.count(1)
    key(unknown, Bytes().new_class('CKelvoKey').data, 'Bad', 54,
        Bytes().new_class('CNoSuchFunction').dword(1).data, 0, '')
    write('screen', 'damaged-unknown-function-class.scn', unknown.data)


def system_maps():
    def head(b, version):
        # cage count; card counts of codes 0 to 3 (and 5 from version 2)
        b.dword(version).word(4).word(0).word(6).word(2).word(3)
        if version >= 2:
            b.word(1)
        # diagnostics print switch, reserved A, two diagnostics printers
        b.word(0).word(0x1111).string('PIC1').string('PIC2')
        # statistics interval, shift duration and start, switch, reserved B
        b.word(2).word(1).word(7).word(0).word(0x2222)
        # two statistics printers, two setup positions, busy/mute method
        return b.string('PIC3').string('').string('SCP1').string('SCP2').word(2)

    v15 = head(Bytes(), 15)
    v15.word(12).raw(struct.pack('<f', -35.5))
    v15.count(0).count(0)                            # ANI lists MDC-1200, GE-Star
    v15.string('CLOCK').byte(1).word(3)             # netclock position, enabled, baud
    v15.byte(0).byte(1).byte(1)                      # print positions, all channels; EFJ
    v15.byte(1).string('CADPOS').dword(4)            # CAD interface
    v15.count(0)                                     # ANI list Transcrypt
    v15.string('SERVER').dword(0x0A000001)           # server name and address
    v15.dword(1).string('QTI1').string('QTI2')       # ALI request mode, controllers
    for npd in ('911', '', '', '4'):
        v15.string(npd)
    for setting in (60, 5, 1000, 9000, 3, 3, 0, 2, 1):
        v15.dword(setting)
    v15.string('555').byte(1).dword(1).dword(0)      # PSAP area code, E911 printing, netclock format
    v15.count(0).count(0)                            # key defaults, card definitions
    write('sysmap', 'v15-no-cards.dat', v15.data)

    v1 = head(Bytes(), 1).count(0).count(0)
    write('sysmap', 'v1-no-cards.dat', v1.data)

    write('sysmap', 'damaged-cut.dat', v15.data[:-7])
    hostile = head(Bytes(), 1).count(0).word(0xFFFF).dword(0x40000000)
    write('sysmap', 'damaged-hostile-card-count.dat', hostile.data)


def volume_item(b, version, levels, simul, telephone, entries):
    # version, speaker count and volumes; the simultaneous select word from
    # version 2, the telephone on-line word in version 3; the channel entries
    b.dword(version).dword(len(levels)).raw(bytes(levels))
    if version > 1:
        b.word(simul)
    if version == 3:
        b.word(telephone)
    b.count(len(entries))
    for entry in entries:
        b.dword(entry)
    return b


def volume_macros():
    def item(b, tag, version, volumes, simul, telephone, entries):
        return volume_item(b.raw(tag), version, volumes, simul, telephone, entries)

    speakers = list(range(10, 160, 10))  # fifteen speakers
    good = Bytes().dword(1).count(3)
    # entries: location | position << 16 | selected << 30 | muted << 31
    item(good.string('Day'), Bytes().new_class('CVolumeMacroItem').data, 3, speakers, 1, 1,
         [0x0012 | 50 << 16 | 1 << 30, 0x0023 | 1 << 31])
    # Older items: version 1 has neither flag word, version 2 no telephone
    # word; a seventeenth speaker volume is read past and dropped.
    item(good.string('Night'), Bytes().class_ref(1).data, 1, [5] * 17, 0, 0, [])
    item(good.string('Swing'), Bytes().class_ref(1).data, 2, [7] * 3, 1, 0, [0x0031])
    write('macros', 'v3-volume-items.mac', good.data)

    write('macros', 'damaged-cut.mac', good.data[:-2])
    hostile = Bytes().dword(1).count(1)
    hostile.string('Day').new_class('CVolumeMacroItem').dword(3).dword(0xFFFFFFF0)
    write('macros', 'damaged-hostile-speaker-count.mac', hostile.data)
    # A volume file holding an entry of another macro kind.
    foreign = Bytes().dword(1).count(1)
    foreign.string('Page').new_class('CSelObArray').dword(1).count(0)
    write('macros', 'damaged-foreign-class.mac', foreign.data)


def error_log():
    records = 5000

    def record(code, detail, location, raised, active, cleared):
        return struct.pack('<iHhIII', code, detail, location, raised, active, cleared)

    body = record(401, 3, 0x0123, 1700000000, 1, 0) + record(12, 0, -1, 1700000100, 0, 1700000200)
    body += bytes(20 * (records - 2))
    # record count, next write position, then the ring of 5000 records
    write('errorlog', 'v1-two-records.log', struct.pack('<HH', 2, 2) + body)
    write('errorlog', 'damaged-count-past-ring.log', struct.pack('<HH', 5001, 2) + body[:40])
    write('errorlog', 'damaged-next-past-ring.log', struct.pack('<HH', 2, 5000) + body[:40])
    write('errorlog', 'damaged-no-header.log', b'\x02')
    # Cut inside the second record: the first is kept, the cut one reads as zero.
    write('errorlog', 'damaged-cut.log', (struct.pack('<HH', 2, 2) + body)[:4 + 30])


def position_settings():
    # diagset.set: a 10-byte password, then nine 32-bit settings: card
    # polling, TRC audio test, audio bus test, GSC bus test, alarm tone,
    # redundant switching and three more.
    password = b'secret'.ljust(10, b'\0')
    settings = struct.pack('<9i', 1, 0, 1, 0, 0, 1, 7, 8, 9)
    write('settings', 'diagset-v1.set', password + settings)
    write('settings', 'damaged-diagset-short.set', (password + settings)[:45])

    # VULOCAL.SET: one volume item block without an object record.
    def volumes(version, levels, simul, telephone, entries):
        return volume_item(Bytes(), version, levels, simul, telephone, entries)

    v3 = volumes(3, [60] * 15, 0, 1, [0x0023 | 40 << 16 | 1 << 31, 0x0101 | 1 << 30])
    write('settings', 'vulocal-v3.set', v3.data)
    write('settings', 'vulocal-v1.set', volumes(1, [30, 40], 0, 0, [0x0042]).data)
    write('settings', 'damaged-vulocal-cut.set', v3.data[:-1])

    # lassign.set: 64 records of 12 bytes, one per line assignment: word A,
    # the assignment number, word B, the assigned flag (DWORD), a spare word.
    records = b''.join(struct.pack('<HHHIH', 0x100 + n, n, 0x2000 + n, 1 if n % 3 == 0 else 0, 0)
                       for n in range(64))
    write('settings', 'lassign-v1.set', records)
    write('settings', 'damaged-lassign-short.set', records[:-1])

    # qelsoft.rev: eight text lines of a card kind and its latest software
    # revision; a file with fewer is not used.
    lines = ['TRC 123', 'TRI 222', 'PIC 333', 'CIC 444', 'TEL 555', 'QPL 666', 'QTI 777', 'CAM 888']
    write('settings', 'qelsoft-v1.rev', ('\r\n'.join(lines) + '\r\n').encode('ascii'))
    write('settings', 'damaged-qelsoft-seven-lines.rev', ('\r\n'.join(lines[:7]) + '\r\n').encode('ascii'))


def device_messages():
    # Messages of the card device socket that once did harm, for the fuzz
    # targets of the socket protocol. A reply: sequence, status, byte count
    # of the first packet, answer, two receive error counts, then the packets.
    first = bytes([1, 2, 3, 4, 5, 6, 10]) + bytes(10)
    oversized = bytes([1, 2, 3, 4, 5, 6, 255]) + bytes(255)  # 262 bytes
    reply = struct.pack('<6I', 1, 0, len(first), 0, 0, 0) + first + oversized
    write('cicdev', 'oversized-read-ahead.reply', reply)
    # An empty request: not the end of the connection.
    write('cicdev', 'empty.request', b'')


if __name__ == '__main__':
    phone_books()
    passwords()
    ali_definitions()
    group_registry()
    efj_database()
    screens()
    system_maps()
    volume_macros()
    error_log()
    position_settings()
    device_messages()
