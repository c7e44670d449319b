#!/usr/bin/env python3
"""make_macho_control.py <change-code|drop-uuid> <input> <output>

Makes a wrong copy of a 64-bit Mach-O plug-in, a control that the macOS
form check must reject for the reason given:

- change-code: the first instruction of the __text section altered after
  the image was signed (its page no longer matches its hash);
- drop-uuid: the LC_UUID load command removed (the later commands move up
  and the header's count and size shrink, as when a tool deletes a load
  command).
"""
import struct
import sys

MH_MAGIC_64 = 0xFEEDFACF
LC_SEGMENT_64 = 0x19
LC_UUID = 0x1B


def commands(image):
    magic, _, _, _, ncmds, sizeofcmds, _, _ = struct.unpack_from("<IiiIIIII", image, 0)
    if magic != MH_MAGIC_64:
        raise SystemExit("not a 64-bit little-endian Mach-O image")
    offset = 32
    for _ in range(ncmds):
        cmd, cmdsize = struct.unpack_from("<II", image, offset)
        yield cmd, cmdsize, offset
        offset += cmdsize


def text_section_offset(image):
    for cmd, _, offset in commands(image):
        if cmd != LC_SEGMENT_64:
            continue
        nsects = struct.unpack_from("<I", image, offset + 64)[0]
        for i in range(nsects):
            section = offset + 72 + 80 * i
            name = image[section:section + 16].rstrip(b"\0")
            segment = image[section + 16:section + 32].rstrip(b"\0")
            if (segment, name) == (b"__TEXT", b"__text"):
                return struct.unpack_from("<I", image, section + 48)[0]
    raise SystemExit("no __TEXT,__text section")


def change_code(image):
    offset = text_section_offset(image)
    image[offset] ^= 0x01


def drop_uuid(image):
    for cmd, cmdsize, offset in commands(image):
        if cmd == LC_UUID:
            ncmds, sizeofcmds = struct.unpack_from("<II", image, 16)
            end = 32 + sizeofcmds
            image[offset:end] = image[offset + cmdsize:end] + bytes(cmdsize)
            struct.pack_into("<II", image, 16, ncmds - 1, sizeofcmds - cmdsize)
            return
    raise SystemExit("no LC_UUID to remove")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("change-code", "drop-uuid"):
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    mode, source, target = sys.argv[1:]
    with open(source, "rb") as f:
        image = bytearray(f.read())
    (change_code if mode == "change-code" else drop_uuid)(image)
    with open(target, "wb") as f:
        f.write(image)
    return 0


if __name__ == "__main__":
    sys.exit(main())
