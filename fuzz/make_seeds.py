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


# Frame cutter: byte 0 largest chunk - 1, byte 1 chunk seed (0xFF floods).
write("frame_cutter", "poll-bytewise", b"\x00\x01" + poll)
write("frame_cutter", "poll-chunks", b"\x20\x07" + poll)
write("frame_cutter", "stray-markers", b"\x05\x03" + b"xxende_" + poll[:20] + b"start_" + poll + b"ende_ende_")
write("frame_cutter", "garbage-between", b"\x40\x11" + frame(b"smo", b"VSS 440 - 4 6S--") + b"\x00\xff~~" + frame(b"stc"))
write("frame_cutter", "flood-open-frame", b"\x0f\xff" + b"start_sfs1,2,3," + b"x" * 64)
write("frame_cutter", "windows-1252", b"\x08\x02" + frame(b"smn", b"3,K\xfcche,"))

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
