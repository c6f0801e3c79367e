#!/usr/bin/env python3
"""Makes the typed-column test files from ../spotlog-jet4-v2000.mdb (written by Jackcess).

Each file is that catalogue with some columns' types changed the way Access changes them: the
column's definition in the table-definition page gets its new type (and, for a type of fixed
size, its place in the rows' fixed-size area), and every row of the table is written again
with the value in the new type's bytes. Nothing else of the file changes: no other page, no
long value, no row count. The table has no index that would have to follow.

  spotlog-typed-columns.mdb  SlideBox Long Integer, SlideTray Decimal(8,2), SlidePos Currency,
                             Quality Single, Pic Yes/No, DateM Date/Time, PicLoc Replication ID
  spotlog-typed-numbers.mdb  SlideBox Byte, SlideTray Integer, SlidePos Double, Quality Yes/No,
                             DateM Date/Time (the rows would not fit their pages with its texts)
  spotlog-airline-ole.mdb    Airline OLE Object (only its type byte: the stored bytes stay)

The expected content goes to spotlog-typed-*.expected.json, as the other expected files do, with each typed value as the reader gives it: numbers in plain decimal, dates as ISO
yyyy-MM-ddTHH:mm:ss, Replication IDs in braces, Yes/No as true or false.

Run it from any folder: python3 make-typed-files.py
"""
import datetime
import decimal
import json
import os
import struct
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, '..', 'spotlog-jet4-v2000.mdb')
PAGE = 4096
NULL_MASK = 2  # bytes of null mask for 14 columns

# Jet 4 column descriptor: type, column number, variable column number, flags, fixed offset,
# size; the precision and scale of a Decimal.
COLUMN_SIZE = 25
TYPE, COL_NUM, VAR_NUM, PRECISION, SCALE, FLAGS, FLAGS2, FIXED_OFFSET, LENGTH = \
    0, 5, 7, 11, 12, 15, 16, 21, 23
FIXED, NULLABLE = 0x01, 0x02

BOOL, BYTE, INT, LONG, MONEY, FLOAT, DOUBLE, DATETIME, OLE, REPID, NUMERIC = \
    1, 2, 3, 4, 5, 6, 7, 8, 11, 15, 16
SIZES = {BOOL: 0, BYTE: 1, INT: 2, LONG: 4, MONEY: 8, FLOAT: 4, DOUBLE: 8, DATETIME: 8,
         REPID: 16, NUMERIC: 17}
TYPE_NAMES = {BOOL: 'Yes/No', BYTE: 'Byte', INT: 'Integer', LONG: 'Long Integer',
              MONEY: 'Currency', FLOAT: 'Single', DOUBLE: 'Double', DATETIME: 'Date/Time',
              REPID: 'Replication ID', NUMERIC: 'Decimal'}
DECIMAL_PRECISION, DECIMAL_SCALE = 8, 2
EPOCH = datetime.datetime(1899, 12, 30)


def plain(number):
    """A decimal.Decimal in plain decimal, without trailing zeros."""
    text = format(number.normalize(), 'f')
    return '0' if text in ('-0', '') else text


def whole(text):
    return text is not None and text.strip().isdigit()


def single_text(value):
    """The shortest plain decimal that reads back as the same 32-bit float."""
    stored = struct.unpack('<f', struct.pack('<f', value))[0]
    for digits in range(1, 10):
        text = format(stored, '.%dg' % digits)
        if struct.unpack('<f', struct.pack('<f', float(text)))[0] == stored:
            return plain(decimal.Decimal(text))
    raise ValueError(value)


def parsed_date(text):
    """The date a DateM text means: slashes month first, dots and hyphens day first."""
    if text is None:
        return None
    text = text.strip()
    try:
        if '/' in text:
            month, day, year = text.split('/')
        elif len(text.split('-')[0]) == 4:
            year, month, day = text.split('-')
        else:
            day, month, year = text.replace('.', '-').split('-')
        return datetime.datetime(int(year), int(month), int(day))
    except ValueError:
        return None


# Each typed column: its new type and, for entry i with the old text, (bytes, expected text)
# or None for NULL. A Yes/No value is a bool: it lives in the null mask.
def slide_box(i, text):
    return (struct.pack('<i', int(text)), text.strip()) if whole(text) else None


def slide_tray(i, text):
    if not whole(text):
        return None
    cents = int(text) * 100 + (i % 4) * 25
    if i % 7 == 0:
        cents = -cents
    digits = abs(cents).to_bytes(16, 'big')
    # Four 32-bit words, most significant first, each little-endian; the sign byte before.
    stored = bytes([0x80 if cents < 0 else 0]) + b''.join(
        digits[k:k + 4][::-1] for k in range(0, 16, 4))
    return stored, plain(decimal.Decimal(cents).scaleb(-DECIMAL_SCALE))


def slide_pos(i, text):
    if not whole(text):
        return None
    units = int(text) * 10000 + (i % 3) * 5000 + (i % 5) * 25
    if i % 11 == 0:
        units = -units
    return struct.pack('<q', units), plain(decimal.Decimal(units).scaleb(-4))


def quality(i, text):
    if not whole(text):
        return None
    value = int(text) + (i % 3) / 10
    return struct.pack('<f', value), single_text(value)


def pic(i, text):
    return text == 'x'


def date_m(i, text):
    date = parsed_date(text)
    if date is None:
        return None
    if i % 5 == 0:
        date += datetime.timedelta(hours=14, minutes=30)
    if i % 10 == 0:
        date += datetime.timedelta(seconds=25)
    seconds = (date - EPOCH).total_seconds()
    return struct.pack('<d', seconds / 86400), date.strftime('%Y-%m-%dT%H:%M:%S')


def pic_loc(i, text):
    if not text:
        return None
    guid = uuid.uuid5(uuid.NAMESPACE_URL, 'skyfolio-test:%d:%s' % (i, text))
    return guid.bytes_le, '{%s}' % str(guid).upper()


def slide_box_byte(i, text):
    """Past 127 now and then: a Byte is unsigned."""
    if not whole(text):
        return None
    value = int(text) + (200 if i % 9 == 0 else 0)
    return struct.pack('<B', value), str(value)


def slide_tray_integer(i, text):
    if not whole(text):
        return None
    value = -int(text) * 1000 if i % 6 == 0 else int(text)
    return struct.pack('<h', value), str(value)


def slide_pos_double(i, text):
    if not whole(text):
        return None
    value = int(text) + [0, 0.1, 1 / 3, 0.5, 1e15][i % 5]
    if i % 13 == 0:
        value = -value
    return struct.pack('<d', value), plain(decimal.Decimal(repr(value)))


TYPED = {'SlideBox': (LONG, slide_box), 'SlideTray': (NUMERIC, slide_tray),
         'SlidePos': (MONEY, slide_pos), 'Quality': (FLOAT, quality), 'Pic': (BOOL, pic),
         'DateM': (DATETIME, date_m), 'PicLoc': (REPID, pic_loc)}
def good_quality(i, text):
    """A Yes/No column that is not Pic."""
    return whole(text) and int(text) >= 3


NUMBERS = {'SlideBox': (BYTE, slide_box_byte), 'SlideTray': (INT, slide_tray_integer),
           'SlidePos': (DOUBLE, slide_pos_double), 'DateM': (DATETIME, date_m),
           'Quality': (BOOL, good_quality)}


class Table:
    def __init__(self, data):
        self.data = bytearray(data)
        self.tdef = next(p for p in range(len(data) // PAGE)
                         if data[p * PAGE] == 2 and self._names(p)[:1] == ['Airline'])

    def _page(self, p):
        return self.data[p * PAGE:(p + 1) * PAGE]

    def _layout(self, p):
        page = self._page(p)
        columns = struct.unpack_from('<H', page, 45)[0]
        indexes = struct.unpack_from('<I', page, 51)[0]
        return columns, 63 + indexes * 12

    def _names(self, p):
        page = self._page(p)
        columns, start = self._layout(p)
        offset, names = start + columns * COLUMN_SIZE, []
        for _ in range(columns):
            length = struct.unpack_from('<H', page, offset)[0]
            names.append(page[offset + 2:offset + 2 + length].decode('utf-16le', 'replace'))
            offset += 2 + length
        return names

    def columns(self):
        columns, start = self._layout(self.tdef)
        base = self.tdef * PAGE + start
        return {name: base + k * COLUMN_SIZE for k, name in enumerate(self._names(self.tdef))}

    def data_pages(self):
        return [p for p in range(len(self.data) // PAGE)
                if self.data[p * PAGE] == 1 and
                struct.unpack_from('<I', self.data, p * PAGE + 4)[0] == self.tdef]

    def rows(self, p):
        page = self._page(p)
        count = struct.unpack_from('<H', page, 12)[0]
        end, rows = PAGE, []
        for r in range(count):
            start = struct.unpack_from('<H', page, 14 + 2 * r)[0]
            assert start & 0xc000 == 0, 'deleted or overflow rows are not expected'
            rows.append(bytes(page[start:end]))
            end = start
        return rows

    def write_rows(self, p, rows):
        base = p * PAGE
        table_end = 14 + 2 * len(rows)
        end = PAGE
        for r, row in enumerate(rows):
            end -= len(row)
            assert end >= table_end, 'the rows no longer fit their page'
            self.data[base + end:base + end + len(row)] = row
            struct.pack_into('<H', self.data, base + 14 + 2 * r, end)
        self.data[base + table_end:base + end] = bytes(end - table_end)
        struct.pack_into('<H', self.data, base + 2, end - table_end)


def split_row(row):
    """(column count, fixed bytes, variable values, null mask) of a Jet 4 row."""
    columns = struct.unpack_from('<H', row, 0)[0]
    mask = row[-NULL_MASK:]
    variables = struct.unpack_from('<H', row, len(row) - NULL_MASK - 2)[0]
    offsets = [struct.unpack_from('<H', row, len(row) - NULL_MASK - 4 - 2 * k)[0]
               for k in range(variables + 1)]
    values = [row[offsets[k]:offsets[k + 1]] for k in range(variables)]
    return columns, row[2:offsets[0]], values, bytearray(mask)


def join_row(columns, fixed, values, mask):
    head = struct.pack('<H', columns) + fixed
    offsets, body = [], b''
    for value in values:
        offsets.append(len(head) + len(body))
        body += value
    offsets.append(len(head) + len(body))
    trailer = b''.join(struct.pack('<H', o) for o in reversed(offsets))
    return head + body + trailer + struct.pack('<H', len(values)) + bytes(mask)


def is_set(mask, bit):
    return bool(mask[bit // 8] & (1 << bit % 8))


def set_bit(mask, bit, on):
    if on:
        mask[bit // 8] |= 1 << bit % 8
    else:
        mask[bit // 8] &= ~(1 << bit % 8) & 0xff


def retype(table, typed, expected):
    columns = table.columns()
    descriptor = {name: table.data[at:at + COLUMN_SIZE] for name, at in columns.items()}
    col_num = {n: struct.unpack_from('<H', d, COL_NUM)[0] for n, d in descriptor.items()}
    var_num = {n: struct.unpack_from('<H', d, VAR_NUM)[0] for n, d in descriptor.items()}
    old_var_order = sorted(var_num, key=var_num.get)
    new_var_order = [n for n in old_var_order if n not in typed]
    fixed_offset, offsets = 0, {}
    for name in sorted(typed, key=col_num.get):
        offsets[name] = fixed_offset
        fixed_offset += SIZES[typed[name][0]]

    entry = 0
    for p in table.data_pages():
        rows = []
        for row in table.rows(p):
            assert join_row(*split_row(row)) == row, 'row layout not understood'
            count, fixed, values, mask = split_row(row)
            assert not fixed
            old = dict(zip(old_var_order, values))
            new_fixed = bytearray(fixed_offset)
            expected_row = expected['rows'][entry]
            for name, (kind, convert) in typed.items():
                column = expected['columns'].index(name)
                text = expected_row[column]
                if is_set(mask, col_num[name]):  # the stored text is the expected one
                    assert old[name].decode('utf-16le') == text, (entry, name)
                value = convert(entry, text)
                if kind == BOOL:
                    set_bit(mask, col_num[name], value)
                    expected_row[column] = 'true' if value else 'false'
                    continue
                set_bit(mask, col_num[name], value is not None)
                if value is not None:
                    new_fixed[offsets[name]:offsets[name] + SIZES[kind]] = value[0]
                expected_row[column] = None if value is None else value[1]
            rows.append(join_row(count, bytes(new_fixed),
                                 [old[n] for n in new_var_order], mask))
            entry += 1
        table.write_rows(p, rows)
    assert entry == len(expected['rows'])

    for name, at in columns.items():
        d = bytearray(descriptor[name])
        if name in typed:
            kind = typed[name][0]
            d[TYPE] = kind
            d[FLAGS] = FIXED | NULLABLE
            d[FLAGS2] = 0
            d[11:15] = bytes(4)
            if kind == NUMERIC:
                d[PRECISION], d[SCALE] = DECIMAL_PRECISION, DECIMAL_SCALE
            struct.pack_into('<H', d, FIXED_OFFSET, offsets[name])
            struct.pack_into('<H', d, LENGTH, SIZES[kind])
            expected['types'][expected['columns'].index(name)] = TYPE_NAMES[kind]
        else:
            struct.pack_into('<H', d, VAR_NUM, new_var_order.index(name))
        table.data[at:at + COLUMN_SIZE] = d


def write_typed(source, name, typed):
    with open(SOURCE.replace('.mdb', '.expected.json'), encoding='utf-8') as f:
        expected = json.load(f)
    expected['types'] = ['TEXT'] * 6 + ['MEMO'] + ['TEXT'] * 7
    table = Table(source)
    retype(table, typed, expected)
    with open(os.path.join(HERE, name + '.mdb'), 'wb') as f:
        f.write(table.data)
    expected['file'] = name + '.mdb'
    with open(os.path.join(HERE, name + '.expected.json'), 'w', encoding='utf-8') as f:
        json.dump(expected, f, ensure_ascii=False)


def main():
    with open(SOURCE, 'rb') as f:
        source = f.read()
    write_typed(source, 'spotlog-typed-columns', TYPED)
    write_typed(source, 'spotlog-typed-numbers', NUMBERS)

    ole = Table(source)
    at = ole.columns()['Airline']
    ole.data[at + TYPE] = OLE
    ole.data[at + FLAGS2] = 0
    with open(os.path.join(HERE, 'spotlog-airline-ole.mdb'), 'wb') as f:
        f.write(ole.data)


if __name__ == '__main__':
    main()
