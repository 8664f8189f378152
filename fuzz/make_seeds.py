#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/ from the test fixtures and a few
replies as the controller sends them. Run again after a fixture changes;
findings kept in the corpus (named finding-*) are left alone."""

import pathlib

root = pathlib.Path(__file__).resolve().parent
corpus = root / "corpus"
fixtures = root.parent / "tests" / "data"


def frame(tag, payload=b""):
    return b"start_" + tag + payload + b"ende_"


skd = b"18000,21,5,18,25,12,3,8,14,0,35,0,0,0,17500,62,"
poll = (frame(b"sfi", b"5.509") + frame(b"sdt", b"12.12.26") + frame(b"sti", b"17:45:00")
        + frame(b"smo", b"VWS 880 W 8 8STG") + frame(b"skd", skd))


def write(target, name, data):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# Frame cutter: byte 0 largest chunk - 1, byte 1 chunk seed, byte 2 size
# bound / 16 - 1.
write("frame_cutter", "poll-bytewise", b"\x00\x01\xff" + poll)
write("frame_cutter", "poll-chunks", b"\x20\x07\xff" + poll)
write("frame_cutter", "stray-markers", b"\x05\x03\xff" + b"xxende_" + poll[:20] + b"start_" + poll + b"ende_ende_")
write("frame_cutter", "garbage-between", b"\x40\x11\xff" + frame(b"smo", b"VSS 440 - 4 6S--") + b"\x00\xff~~" + frame(b"stc"))
write("frame_cutter", "flood-open-frame", b"\x0f\x05\x01" + b"start_sfs1,2,3," + b"x" * 64 + frame(b"sti", b"17:45:00"))
write("frame_cutter", "windows-1252", b"\x08\x02\xff" + frame(b"smn", b"3,K\xfcche,"))

# Number list: payloads as the controller sends them, and their edges.
for name, payload in {
    "live-values": skd,
    "no-last-comma": b"1,2,3",
    "signs-and-blanks": b"+5, -7 ,x,",
    "int32-edges": b"2147483647,-2147483648,2147483648,",
    "seventeen": b",".join(str(i).encode() for i in range(17)) + b",",
    "no-sensors": b"0,999,0,0,0,999,0,0,0,0,0,0,0,0,0,0,",
}.items():
    write("number_list", name, payload)

# Identity: "smo" payload, line feed, "sfi" payload.
for name, data in {
    "conservatory": b"VWS 880 W 8 8STG\n5.509",
    "shading": b"VSS 440 - 4 6S--\n5.501",
    "plain": b"VRS 220 - 2 4---\n5.500",
    "unsupported": b"MX512P   - 8 9S--\n4.100",
    "short": b"VWS 880 W\n5.5",
}.items():
    write("identity", name, data)

# Port file.
for name, data in {"com3": b"3\r\n", "com16-lf": b"16\n", "out-of-range": b"17\r\n",
                   "blanks": b" 7 \r\nrest", "empty": b""}.items():
    write("port_file", name, data)

# Settings file: short files (top bit of byte 0) and single sections (bytes
# 0 and 1 index the headers of a saved file, in file order).
varied = (fixtures / "varied.vsz").read_bytes()
lines = varied.split(b"\r\n")
headers = [i for i, line in enumerate(lines) if line.startswith(b"[")]
write("settings_file", "short-file", b"\x80" + varied[:3000])
write("settings_file", "defaults-head", b"\x80" + (fixtures / "defaults.vsz").read_bytes()[:1500])
seen = set()
for index, at in enumerate(headers):
    stem = lines[at].split(b"_")[0]
    if stem in seen:
        continue
    seen.add(stem)
    end = lines.index(b"", at)
    body = b"\r\n".join(lines[at + 1:end]) + b"\r\n\r\n"
    name = "section-" + stem.decode("cp1252").strip("[").lower()
    write("settings_file", name, bytes([index >> 8, index & 0xFF]) + body)

# Frame handlers: byte 0 picks the controller, then frames as a download, a
# logbook read and an upload's acknowledgements deliver them.
def numbers(values, check=True):
    """A comma-terminated list, with the check number (their sum) behind."""
    values = list(values) + ([sum(values)] if check else [])
    return b"".join(str(v).encode() + b"," for v in values)


automatic_fields = {b"sbp": [1, 122, 10, 20, 244, 10], b"sdm": [1, 8, 110, 40], b"sda": [0, 19, 110, 40],
                    b"swp": [1, 30], b"srp": [1, 0], b"sjp": [1, 2, 3], b"sta": [1, 5],
                    b"spp": [1, 6, 22, 121, 1, 3, 60, 5], b"sip": [1, 1, 116, 0, 113, 30, 7, 20],
                    b"shp": [1, 1, 1, 21, 17], b"sfp": [1, 0, 70, 60, 30, 8, 20], b"sap": [1, 116, 1, 111, 30]}
download = b"".join(frame(tag, numbers([1, 3] + values)) for tag, values in automatic_fields.items())
download += frame(b"smn", b"3,K\xfcche,") + frame(b"sas", numbers([2, 1], check=False))
download += frame(b"sgz", numbers([3, 12, 48, 192])) + frame(b"szz", numbers([30], check=False))
download += frame(b"ssp", numbers([1], check=False)) + frame(b"soa", numbers([100], check=False))
download += frame(b"sfs", numbers([1, 2, 3, 1, 7, 30, 40, 1, 0])) + frame(b"sfs", numbers([7, 8, 8, 0, 24, 0, 40, 7, 2]))
write("frame_handlers", "download", b"\x00" + download)
write("frame_handlers", "download-shading-4x6", bytes([1 + 3 * 3 + 24 * 5]) + download)
logbook_entries = [[1, 3, 1, 12, 12, 4, 7, 30, 0], [2, 9, 0, 0, 0, 0, 0, 0, 0], [100, 1, 0, 1, 1, 0, 6, 0, 1],
                   [101, 2, 1, 2, 1, 23, 18, 5, 0], [9999, 0, 0, 0, 0, 0, 0, 0, 0]]
logbook = frame(b"sla", numbers([101], check=False))
logbook += b"".join(frame(b"sld", numbers(e)) for e in logbook_entries)
logbook += b"".join(frame(b"slf", numbers(e)) for e in logbook_entries)
write("frame_handlers", "logbook", b"\x02" + frame(b"smn", b"1,Bad;\r\nOben,") + logbook)
write("frame_handlers", "upload-acknowledged", b"\x00" + frame(b"sfs", numbers([1, 1, 1, 1, 6, 0, 40, 1, 0]))
      + frame(b"stc", b"0,") * 20 + frame(b"stc", b"1,"))

# Telnet codec: byte 0 bit 7 raw TCP, bits 0-6 the largest chunk - 1; byte 1
# the chunk seed. ser2net's greeting and confirmations as it sends them in
# front of a pseudo-terminal, then the controller's bytes.
IAC = 255


def com_port(code, value=b""):
    return bytes([IAC, 250, 44, code]) + value + bytes([IAC, 240])


greeting = bytes([IAC, 251, 3, IAC, 253, 3, IAC, 251, 1, IAC, 254, 1, IAC, 253, 0, IAC, 251, 0, IAC, 253, 44])
confirmations = (com_port(107, b"\x00") + com_port(101, b"\x00\x00\x25\x80") + com_port(102, b"\x08")
                 + com_port(103, b"\x01") + com_port(104, b"\x01") + com_port(105, b"\x02"))
names = frame(b"smn", b"1,K\xfcche,").replace(b"\xff", b"\xff\xff") + frame(b"smn", b"2,\xff\xff\xff\xff,")
write("telnet_codec", "ser2net-session", b"\x0f\x03" + greeting + confirmations + poll + names)
write("telnet_codec", "ser2net-bytewise", b"\x00\x01" + greeting + confirmations + com_port(105, b"\x08")
      + com_port(105, b"\x0b") + com_port(106, b"\x12") + com_port(100, b"ser2net") + com_port(100))
write("telnet_codec", "raw", b"\x8f\x05" + greeting + b"\r\x00\xff" + poll)
write("telnet_codec", "refusals", b"\x07\x09" + bytes([IAC, 252, 0, IAC, 254, 44, IAC, 251, 24]) + poll)
write("telnet_codec", "long-subnegotiation", b"\x3f\x02" + greeting + bytes([IAC, 250, 44, 100]) + b"s" * 80
      + bytes([IAC, 240]) + poll)
write("telnet_codec", "storm", b"\x1f\x04" + bytes([IAC, 251, 24, IAC, 252, 24]) * 40 + b"d"
      + bytes([IAC, 251, 3, IAC, 252, 3]) * 40)
write("telnet_codec", "cut-short", b"\x02\x06" + bytes([IAC, 250, 44, 101, 0, IAC, 241]) + b"\r\x00"
      + bytes([IAC, 250, 44, 101, 0, 0, 4, 176, IAC, 240]))
