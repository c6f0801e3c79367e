#!/usr/bin/env python3
"""Grows a Jet 4 catalogue by repeating the rows of its table, for the import benchmark.

Usage: make_large_jet.py SOURCE.mdb OUT.mdb MIN_ROWS

The rows are not re-encoded: every data page of the table is appended again, byte for byte,
as often as needed (memo values stay where they are and are shared by the copies). The
table's page map then becomes a reference map on one new map page, and its row count is
raised. Only the fields mdbtools reads for a table scan are touched, so the file is meant for
reading by mdbtools, not for Access.
"""
import struct
import sys

PAGE = 4096
TDEF, DATA, USAGE_MAP = 0x02, 0x01, 0x05
ROWS_AT, COLUMNS_AT, USED_MAP_AT = 16, 45, 55  # Jet 4 table definition offsets
ROW_COUNT_AT = 0x0C                           # Jet 4 data page: row count, then row offsets


def row_bounds(page, row):
    start = struct.unpack_from('<H', page, ROW_COUNT_AT + 2 + 2 * row)[0] & 0x1FFF
    end = PAGE if row == 0 else struct.unpack_from('<H', page, ROW_COUNT_AT + 2 * row)[0] & 0x1FFF
    return start, end


def main(source, out, min_rows):
    data = bytearray(open(source, 'rb').read())
    pages = len(data) // PAGE
    page = lambda n: memoryview(data)[n * PAGE:(n + 1) * PAGE]

    # The one user table: a table definition whose owned data pages hold its rows.
    owners = {}
    for n in range(pages):
        if data[n * PAGE] == DATA:
            owner = struct.unpack_from('<I', data, n * PAGE + 4)[0]
            owners.setdefault(owner, []).append(n)
    tdef = max((o for o in owners if o < pages and data[o * PAGE] == TDEF and struct.unpack_from('<H', data, o * PAGE + COLUMNS_AT)[0] == 14),
               key=lambda o: struct.unpack_from('<I', data, o * PAGE + ROWS_AT)[0])
    rows = struct.unpack_from('<I', data, tdef * PAGE + ROWS_AT)[0]
    data_pages = owners[tdef]

    copies = -(-min_rows // rows) - 1
    for _ in range(copies):
        for n in data_pages:
            data += page(n).tobytes()
    total_pages = len(data) // PAGE + 1
    if total_pages > (PAGE - 4) * 8:
        sys.exit('too many pages for one map page')

    # One reference map page marking every data page of the table.
    map_page = bytearray(PAGE)
    map_page[0], map_page[1] = USAGE_MAP, 0x01
    for n in data_pages + list(range(pages, total_pages - 1)):
        map_page[4 + n // 8] |= 1 << (n % 8)
    map_number = len(data) // PAGE
    data += map_page

    map_row, map_row_page = data[tdef * PAGE + USED_MAP_AT], int.from_bytes(data[tdef * PAGE + USED_MAP_AT + 1:tdef * PAGE + USED_MAP_AT + 4], 'little')
    start, end = row_bounds(page(map_row_page), map_row)
    at = map_row_page * PAGE + start
    if end - start < 5:
        sys.exit('page map row too small')
    data[at:at + (end - start)] = bytes([1]) + struct.pack('<I', map_number) + bytes(end - start - 5)

    struct.pack_into('<I', data, tdef * PAGE + ROWS_AT, rows * (copies + 1))
    open(out, 'wb').write(data)
    print(f'{out}: {rows * (copies + 1)} rows on {len(data_pages) * (copies + 1)} data pages, {len(data) // 2**20} MiB')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
