#!/usr/bin/env python3
"""check_macos_code_signature.py <file>

Checks the ad-hoc code signature of a 64-bit Mach-O image, which arm64
macOS requires of every image it loads (an unsigned one, or one whose pages
no longer match their hashes, kills the process), by parsing it and
recomputing its hashes:

- an LC_CODE_SIGNATURE load command whose data (the signature) stands at the
  end of the __LINKEDIT segment and of the file;
- the signature is a SuperBlob holding a CodeDirectory: ad-hoc (no
  certificate), SHA-256 hashes of 4 KiB or larger pages covering every byte
  of the file before the signature, an identifier, and the executable
  segment (__TEXT) as its load commands give it;
- every page hash, and the hash of every special slot (hashes of other
  blobs of the SuperBlob, zero for absent ones), recomputed, equal.

Prints every violation and exits 1 if there is any.
"""
import hashlib
import struct
import sys

MH_MAGIC_64 = 0xFEEDFACF
LC_SEGMENT_64 = 0x19
LC_CODE_SIGNATURE = 0x1D

SUPERBLOB_MAGIC = 0xFADE0CC0
CODEDIRECTORY_MAGIC = 0xFADE0C02
CODEDIRECTORY_SLOT = 0
CS_ADHOC = 0x2
HASH_SHA256 = 2
# The first CodeDirectory version with the executable segment fields.
VERSION_WITH_EXEC_SEGMENT = 0x20400


def load_commands(image):
    """Yields (cmd, offset of the command) for each load command."""
    magic, _, _, _, ncmds, sizeofcmds, _, _ = struct.unpack_from("<IiiIIIII", image, 0)
    if magic != MH_MAGIC_64:
        raise ValueError("not a 64-bit little-endian Mach-O image")
    offset = 32
    end = offset + sizeofcmds
    for _ in range(ncmds):
        cmd, cmdsize = struct.unpack_from("<II", image, offset)
        if cmdsize < 8 or offset + cmdsize > end:
            raise ValueError(f"malformed load command at offset {offset}")
        yield cmd, offset
        offset += cmdsize


def segments(image):
    """{name: (fileoff, filesize)} of the LC_SEGMENT_64 commands."""
    found = {}
    for cmd, offset in load_commands(image):
        if cmd == LC_SEGMENT_64:
            name = image[offset + 8:offset + 24].rstrip(b"\0").decode("ascii", "replace")
            _, _, fileoff, filesize = struct.unpack_from("<QQQQ", image, offset + 24)
            found[name] = (fileoff, filesize)
    return found


def check(path):
    problems = []
    with open(path, "rb") as f:
        image = f.read()
    try:
        commands = list(load_commands(image))
        segment = segments(image)
    except (ValueError, struct.error) as error:
        return [str(error)]

    signatures = [offset for cmd, offset in commands if cmd == LC_CODE_SIGNATURE]
    if not signatures:
        return ["has no code signature (LC_CODE_SIGNATURE)"]
    if len(signatures) > 1:
        problems.append("has more than one LC_CODE_SIGNATURE")
    dataoff, datasize = struct.unpack_from("<II", image, signatures[0] + 8)
    if dataoff + datasize != len(image):
        problems.append(f"signature [{dataoff}, {dataoff + datasize}) does not end the file "
                        f"({len(image)} bytes)")
    linkedit = segment.get("__LINKEDIT")
    if linkedit is None or dataoff < linkedit[0] or dataoff + datasize > sum(linkedit):
        problems.append("signature is not inside __LINKEDIT")
    text = segment.get("__TEXT")
    if text is None:
        problems.append("has no __TEXT segment")

    blob = image[dataoff:dataoff + datasize]
    try:
        magic, length, count = struct.unpack_from(">III", blob, 0)
    except struct.error:
        return problems + ["signature too short for a SuperBlob"]
    if magic != SUPERBLOB_MAGIC:
        return problems + [f"signature is not a SuperBlob (magic {magic:#x})"]
    if length > datasize:
        problems.append(f"SuperBlob of {length} bytes overruns the signature's {datasize}")
    index = {}
    for i in range(count):
        slot_type, slot_offset = struct.unpack_from(">II", blob, 12 + 8 * i)
        index[slot_type] = slot_offset
    if CODEDIRECTORY_SLOT not in index:
        return problems + ["SuperBlob holds no CodeDirectory"]

    cd_offset = index[CODEDIRECTORY_SLOT]
    cd = blob[cd_offset:]
    (cd_magic, cd_length, version, flags, hash_offset, ident_offset, special_slots, code_slots,
     code_limit, hash_size, hash_type, _platform, page_log2) = struct.unpack_from(
         ">IIIIIIIIIBBBB", cd, 0)
    if cd_magic != CODEDIRECTORY_MAGIC:
        return problems + [f"CodeDirectory slot holds magic {cd_magic:#x}"]
    cd = cd[:cd_length]
    if version < VERSION_WITH_EXEC_SEGMENT:
        problems.append(f"CodeDirectory version {version:#x}, "
                        f"older than {VERSION_WITH_EXEC_SEGMENT:#x}")
    if not flags & CS_ADHOC:
        problems.append(f"CodeDirectory flags {flags:#x} do not mark an ad-hoc signature")
    if hash_type != HASH_SHA256 or hash_size != 32:
        return problems + [f"hash type {hash_type} of {hash_size} bytes, not SHA-256"]
    if not 12 <= page_log2 <= 16:
        return problems + [f"page size 2^{page_log2}"]
    page = 1 << page_log2
    if code_limit != dataoff:
        problems.append(f"hashes cover {code_limit} bytes, not the {dataoff} before the signature")
    if code_slots != (code_limit + page - 1) // page:
        problems.append(f"{code_slots} page hashes for {code_limit} bytes of {page}-byte pages")
    if (hash_offset - special_slots * hash_size < 0
            or hash_offset + code_slots * hash_size > len(cd)):
        return problems + ["hash slots lie outside the CodeDirectory"]

    end = cd.find(b"\0", ident_offset)
    if ident_offset >= len(cd) or end <= ident_offset:
        problems.append("CodeDirectory has no identifier")

    if version >= VERSION_WITH_EXEC_SEGMENT and text is not None:
        exec_base, exec_limit = struct.unpack_from(">QQ", cd, 64)
        if (exec_base, exec_limit) != text:
            problems.append(f"executable segment [{exec_base}, +{exec_limit}) is not __TEXT "
                            f"[{text[0]}, +{text[1]})")

    wrong_pages = []
    for i in range(code_slots):
        stored = cd[hash_offset + i * hash_size:hash_offset + (i + 1) * hash_size]
        content = image[i * page:min((i + 1) * page, code_limit)]
        if hashlib.sha256(content).digest() != stored:
            wrong_pages.append(i)
    if wrong_pages:
        shown = ", ".join(str(i) for i in wrong_pages[:8])
        problems.append(f"hash of page {shown} differs from the page ({len(wrong_pages)} of "
                        f"{code_slots} pages)")

    # Special slot n (stored n hashes before the code slots) hashes the blob
    # of type n, or is zero when the SuperBlob has none.
    for n in range(1, special_slots + 1):
        stored = cd[hash_offset - n * hash_size:hash_offset - (n - 1) * hash_size]
        if n in index:
            other = blob[index[n]:]
            other_length = struct.unpack_from(">I", other, 4)[0]
            expected = hashlib.sha256(other[:other_length]).digest()
        else:
            expected = bytes(hash_size)
        if stored != expected:
            problems.append(f"special slot {n} does not match")
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    path = sys.argv[1]
    problems = check(path)
    for problem in problems:
        print(f"{path}: {problem}")
    if not problems:
        print(f"{path}: ad-hoc code signature is valid")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
