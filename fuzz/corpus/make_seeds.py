#!/usr/bin/env python3
"""Writes the seed corpus of both fuzz targets (byte format in fuzz_call.h)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Indices into kSpecialValues in fuzz_call.cpp.
NAN, INF, NEG_INF, ZERO, NEG_ZERO, ONE, ONE_UP, BELOW_ZERO, DENORM = 0, 2, 3, 4, 5, 6, 7, 8, 9
TRANSFER, L_THRESHOLD, ONE_AND_HALF = 13, 22, 18


def dims(*ds):
    out = bytes([len(ds)])
    for d in ds:
        if 0 <= d < 10:
            out += bytes([d])
        elif 0 <= d < 65536:
            out += bytes([240]) + struct.pack('<H', d)
        else:
            out += bytes([248]) + struct.pack('<i', d)
    return out


def special(index):
    return bytes([0, index])


def fraction(x):
    return bytes([1]) + struct.pack('<H', round(x * 65535))


def any_double(x):
    return bytes([2]) + struct.pack('<d', x)


def hundredths(x):
    return bytes([3]) + struct.pack('<h', round(x * 100))


def argument(shape, values, class_byte=0, flags=0):
    return bytes([class_byte, flags]) + shape + bytes([len(values)]) + b''.join(values)


def call(args, count_byte=0, results_byte=1):
    return bytes([count_byte, results_byte]) + b''.join(args)


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def common(target, values):
    pixels = argument(dims(2, 3), values)
    write(target, 'pixel_list', call([pixels]))
    write(target, 'image', call([argument(dims(2, 2, 3), values)]))
    write(target, 'no_argument', call([], count_byte=5))
    write(target, 'two_arguments', call([pixels, pixels], count_byte=6))
    write(target, 'single_class', call([argument(dims(5, 3), [], class_byte=128 + 7)]))
    write(target, 'sparse', call([argument(dims(5, 3), values, flags=2)]))
    write(target, 'complex', call([argument(dims(4, 3), values, flags=1)]))
    write(target, 'four_dimensions', call([argument(dims(2, 2, 3, 2), values)]))
    write(target, 'four_channels', call([argument(dims(2, 2, 4), values)]))
    write(target, 'empty', call([argument(dims(0, 3), [])]))
    write(target, 'wide_empty', call([argument(dims(0, 2147483647, 3), [])]))
    write(target, 'no_result_asked', call([pixels], results_byte=0))


common('vorlisk', [fraction(0.2), fraction(0.5), special(ZERO), special(NEG_ZERO),
                   special(ONE), special(TRANSFER)])
write('vorlisk', 'out_of_range', call([argument(dims(3, 3), [fraction(0.5)] * 7 + [special(ONE_UP)])]))
write('vorlisk', 'nan_and_infinity', call([argument(dims(4, 3), [special(NAN), special(INF), fraction(0.1)])]))

common('tamberin', [hundredths(50), hundredths(-10), hundredths(120), special(L_THRESHOLD),
                    special(NAN), any_double(1e5)])
write('tamberin', 'limited', call([argument(dims(3, 1, 3), [hundredths(100), special(ZERO),
                                                              special(NEG_INF)])],
                                   results_byte=0x11))
