#!/usr/bin/env python3
"""Writes profile_notice.png beside this script: a 3-by-2 8-bit RGB PNG whose
colour profile libpng reports as "iCCP: known incorrect sRGB profile", a
notice about the file that loses no pixel.

libpng knows a few widespread sRGB profiles with wrong data and recognises
them by their length, rendering intent, Adler-32 and CRC-32 alone (they
carry no profile ID). The profile here is a minimal one of its own (a
header, a description and a data tag) whose padding is chosen so that
those four agree with the first such profile (3144 bytes, perceptual
intent), so libpng gives the same notice as for the real profile. The
padding is found in two steps: four bytes that give the CRC-32, then, for
the Adler-32, changes that leave the CRC-32 as it is (the CRC polynomial
added at a bit offset), chosen by a meet-in-the-middle search over eight
places in the padding.

    python3 octave/tests/convert_folder/make_profile_notice_png.py
"""
import os
import struct
import zlib

LENGTH, ADLER, CRC = 3144, 0xF784F3FB, 0x182EA552
MODULUS = 65521  # Adler-32's
# The CRC-32 polynomial with its x^32 term, in the bit order of zlib's crc32:
# adding it at any bit offset of the data leaves the CRC-32 unchanged.
POLYNOMIAL = 0x1DB710641
PIXELS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
          [(200, 200, 200), (10, 20, 30), (255, 255, 255)]]


def u32(value):
    return struct.pack(">I", value)


def crc32(data):
    return zlib.crc32(bytes(data))


def adler32_halves(data):
    value = zlib.adler32(bytes(data))
    return value & 0xFFFF, value >> 16


def unforged_profile():
    """The profile with zero padding, and where its padding starts."""
    text = b"convert_folder test profile\0"
    description = b"desc" + bytes(4) + u32(len(text)) + text + bytes(8 + 3 + 67)
    description += bytes(-len(description) % 4)
    tags = 2
    first_tag = 128 + 4 + 12 * tags
    padding_at = first_tag + len(description)
    padding = LENGTH - padding_at
    header = (u32(LENGTH) + bytes(4) + u32(0x02100000) + b"mntrRGB XYZ " + bytes(12) +
              b"acsp" + bytes(24) + u32(0) +                   # rendering intent: perceptual
              u32(0xF6D6) + u32(0x10000) + u32(0xD32D) +       # the PCS illuminant, D50
              bytes(4 + 16 + 28))                              # creator, no profile ID
    table = (u32(tags) + b"desc" + u32(first_tag) + u32(len(description)) +
             b"zpad" + u32(padding_at) + u32(padding))
    profile = bytearray(header + table + description + b"data" + bytes(4) + u32(1) +
                        bytes(padding - 12))
    assert len(profile) == LENGTH
    return profile, padding_at + 16


def set_crc(profile, at):
    """Sets the 32 bits at AT so that the CRC-32 is CRC (a linear system over
    GF(2), solved by elimination)."""
    profile[at:at + 4] = bytes(4)
    start = crc32(profile)
    pivots = {}
    for bit in range(32):
        trial = bytearray(profile)
        trial[at + bit // 8] ^= 1 << (bit % 8)
        effect, bits = crc32(trial) ^ start, 1 << bit
        for top in range(31, -1, -1):
            if not effect >> top & 1:
                continue
            if top not in pivots:
                pivots[top] = (effect, bits)
                break
            effect ^= pivots[top][0]
            bits ^= pivots[top][1]
    wanted, chosen = CRC ^ start, 0
    for top in range(31, -1, -1):
        if wanted >> top & 1:
            wanted ^= pivots[top][0]
            chosen ^= pivots[top][1]
    assert wanted == 0
    for bit in range(32):
        if chosen >> bit & 1:
            profile[at + bit // 8] ^= 1 << (bit % 8)
    assert crc32(profile) == CRC


def sums(profile, places):
    """Every way of adding the polynomial at one offset, or not at all, in
    each of PLACES (8 zero bytes each), by the Adler-32 halves it adds."""
    found = {(0, 0): []}
    for place in places:
        grown = {}
        for shift in [None] + list(range(32)):
            if shift is None:
                low = high = 0
            else:
                added = (POLYNOMIAL << shift).to_bytes(8, "little")
                low = sum(added)
                high = sum((LENGTH - (place + i)) * added[i] for i in range(8))
            for (a, b), choices in found.items():
                key = ((a + low) % MODULUS, (b + high) % MODULUS)
                grown.setdefault(key, choices + [(place, shift)])
        found = grown
    return found


def forged_profile():
    profile, crc_at = unforged_profile()
    places = [crc_at + 16 + 8 * k for k in range(8)]
    # A run of bytes whose sum brings the Adler-32's low half within reach of
    # the eight places (about 3700 on average); the CRC bytes move it a
    # little, so it is set again until it lands.
    steer_at, steer, reach = crc_at + 400, 0, 3700
    for _ in range(8):
        for i in range(1200):
            profile[steer_at + i] = min(255, max(0, steer - 255 * i))
        set_crc(profile, crc_at)
        need = ((ADLER & 0xFFFF) - adler32_halves(profile)[0]) % MODULUS
        if abs(need - reach) < 300:
            break
        steer = (steer + need - reach) % MODULUS
    low, high = adler32_halves(profile)
    need = ((ADLER & 0xFFFF) - low) % MODULUS, ((ADLER >> 16) - high) % MODULUS
    first = sums(profile, places[:4])
    for (a, b), choices in sums(profile, places[4:]).items():
        other = ((need[0] - a) % MODULUS, (need[1] - b) % MODULUS)
        if other in first:
            for place, shift in first[other] + choices:
                if shift is not None:
                    value = int.from_bytes(profile[place:place + 8], "little") ^ (POLYNOMIAL << shift)
                    profile[place:place + 8] = value.to_bytes(8, "little")
            break
    assert zlib.adler32(bytes(profile)) == ADLER and crc32(profile) == CRC
    return bytes(profile)


def chunk(kind, data):
    return u32(len(data)) + kind + data + u32(zlib.crc32(kind + data))


def main():
    rows = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in PIXELS)
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", len(PIXELS[0]), len(PIXELS), 8, 2, 0, 0, 0)) +
           chunk(b"iCCP", b"ICC profile\0\0" + zlib.compress(forged_profile(), 9)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "profile_notice.png")
    with open(path, "wb") as out:
        out.write(png)
    print("%s: %d bytes" % (path, len(png)))


if __name__ == "__main__":
    main()
