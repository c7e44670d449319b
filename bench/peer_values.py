#!/usr/bin/python3
"""How far Vorlisk's and Tamberin's values lie from the L*a*b* conversions of
GNU Octave's image package (rgb2lab, lab2rgb) and of scikit-image
(skimage.color.rgb2lab, lab2rgb), on the same pixels, and what mixing one of
ours with one of theirs costs (Tamberin(rgb2lab(x)), lab2rgb(Vorlisk(x)));
and how far OpenCV's float32 cvtColor (COLOR_RGB2Lab, the conversion that
bench/peers.py times) lies from them all; the figures that the README
quotes.

    cmake --preset default && cmake --build --preset default -j
    /usr/bin/python3 bench/peer_values.py

Needs octave with octave-image, and python3-numpy, python3-skimage and
python3-opencv for /usr/bin/python3 (scripts/install-deps.sh bench). The plug-ins are the Octave build's
(build/default/deliverables/octave), which is the Linux build: Tamberin's
output is not limited to [0, 1]. The pixels: every 8-bit grey, the 8-bit
cube in steps of 5 (52^3 colours) and 10^5 uniform random sRGB values
(seed 1).
"""
import os
import subprocess
import sys
import tempfile

import cv2
import numpy as np
from skimage import color

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLUGINS = os.path.join(ROOT, "build", "default", "deliverables", "octave")

# Reads the pixels and scikit-image's L*a*b* of them; writes, each as an
# N-by-3 block: Vorlisk(x), Tamberin(Vorlisk(x)), rgb2lab(x),
# lab2rgb(rgb2lab(x)), Tamberin(rgb2lab(x)), lab2rgb(Vorlisk(x)) and Tamberin
# of scikit-image's L*a*b*.
OCTAVE_SCRIPT = r"""
addpath('%(plugins)s');
pkg load image;
fid = fopen('%(pixels)s'); x = fread(fid, Inf, 'double'); fclose(fid);
x = reshape(x, [], 3);
n = rows(x) / 2;
sk_lab = x(n+1:end, :);
x = x(1:n, :);
ours = Vorlisk(x);
ours_back = Tamberin(ours);
theirs = rgb2lab(x);
theirs_back = lab2rgb(theirs);
fid = fopen('%(results)s', 'w');
fwrite(fid, [ours(:); ours_back(:); theirs(:); theirs_back(:); Tamberin(theirs)(:); ...
             lab2rgb(ours)(:); Tamberin(sk_lab)(:)], 'double');
fclose(fid);
"""
BLOCKS = 7

# The round trips over all 2^24 8-bit colours, a plane of red at a time:
# prints the plug-ins' largest difference from the input, their lowest
# result and highest above 1, and the image package's largest difference.
OCTAVE_CUBE_SCRIPT = r"""
addpath('%(plugins)s');
pkg load image;
[g, b] = ndgrid((0:255) / 255);
ours = 0; lowest = Inf; highest = -Inf; theirs = 0;
for r = 0:255
  x = [repmat(r / 255, 65536, 1), g(:), b(:)];
  back = Tamberin(Vorlisk(x));
  ours = max(ours, max(abs(back(:) - x(:))));
  lowest = min(lowest, min(back(:)));
  highest = max(highest, max(back(:)));
  back = lab2rgb(rgb2lab(x));
  theirs = max(theirs, max(abs(back(:) - x(:))));
end
printf('%%.17g %%.17g %%.17g %%.17g\n', ours, lowest, highest, theirs);
"""


def pixels():
    levels = np.arange(256) / 255.0
    greys = np.repeat(levels[:, None], 3, axis=1)
    step = np.arange(0, 256, 5) / 255.0
    cube = np.stack(np.meshgrid(step, step, step, indexing="ij"), axis=-1).reshape(-1, 3)
    rng = np.random.default_rng(1)
    uniform = rng.random((100000, 3))
    return np.concatenate([greys, cube, uniform]), len(greys)


def in_octave(x, sk_lab):
    with tempfile.TemporaryDirectory() as scratch:
        pixel_file = os.path.join(scratch, "pixels.bin")
        result_file = os.path.join(scratch, "results.bin")
        # Column-major, channel planes: the pixels' rows, then sk_lab's.
        np.asfortranarray(np.concatenate([x, sk_lab])).T.tofile(pixel_file)
        script = OCTAVE_SCRIPT % {"plugins": PLUGINS, "pixels": pixel_file,
                                  "results": result_file}
        subprocess.run(["octave-cli", "--no-gui", "--norc", "--quiet", "--eval", script],
                       check=True)
        flat = np.fromfile(result_file)
    n = len(x)
    return [flat[k * 3 * n:(k + 1) * 3 * n].reshape(3, n).T for k in range(BLOCKS)]


def cube_round_trips():
    script = OCTAVE_CUBE_SCRIPT % {"plugins": PLUGINS}
    shown = subprocess.run(["octave-cli", "--no-gui", "--norc", "--quiet", "--eval", script],
                           check=True, capture_output=True, text=True).stdout
    return [float(v) for v in shown.split()]


def cube_opencv_against_skimage():
    """OpenCV's float32 L*a*b* against scikit-image's over all 2^24 8-bit
    colours, largest difference per channel."""
    levels = np.arange(256) / 255.0
    worst = np.zeros(3)
    for r in levels:
        g, b = np.meshgrid(levels, levels, indexing="ij")
        x = np.stack([np.full(g.size, r), g.ravel(), b.ravel()], axis=-1)
        cv_lab = cv2.cvtColor(x.astype(np.float32)[None], cv2.COLOR_RGB2Lab)[0]
        worst = np.maximum(worst, largest(cv_lab.astype(float), color.rgb2lab(x[None])[0]))
    return worst


def largest(a, b):
    return np.nanmax(np.abs(a - b), axis=0)


def main():
    if not os.path.exists(os.path.join(PLUGINS, "Vorlisk.oct")):
        sys.exit("build the Octave plug-ins first: cmake --build --preset default")
    x, n_greys = pixels()
    sk_lab = color.rgb2lab(x[None, :, :])[0]
    sk_back = color.lab2rgb(sk_lab[None, :, :])[0]
    (ours, ours_back, octave_lab, octave_back, tamberin_of_octave, octave_of_vorlisk,
     tamberin_of_sk) = in_octave(x, sk_lab)
    sk_of_vorlisk = color.lab2rgb(ours[None, :, :])[0]

    print("%d pixels: %d greys, the 8-bit cube in steps of 5, 10^5 uniform" % (len(x), n_greys))
    print()
    print("Largest difference from Vorlisk, per channel (L*, a*, b*):")
    for name, lab in (("Octave image rgb2lab", octave_lab), ("scikit-image rgb2lab", sk_lab)):
        print("  %-22s %s" % (name, "  ".join("%.4f" % v for v in largest(ours, lab))))
    print("  (Octave against scikit-image: %s)" %
          "  ".join("%.2g" % v for v in largest(octave_lab, sk_lab)))
    # OpenCV converts float32 pixels in [0, 1], through its own tables.
    cv_lab = cv2.cvtColor(x.astype(np.float32)[None, :, :], cv2.COLOR_RGB2Lab)[0].astype(float)
    print()
    print("OpenCV float32 cvtColor, largest difference per channel (L*, a*, b*):")
    for name, lab in (("from Vorlisk", ours), ("from Octave image", octave_lab),
                      ("from scikit-image", sk_lab)):
        print("  %-22s %s" % (name, "  ".join("%.2f" % v for v in largest(cv_lab, lab))))
    print("  from scikit-image over all 2^24 8-bit colours: %s" %
          "  ".join("%.2f" % v for v in cube_opencv_against_skimage()))
    print()
    grey = 200
    print("Grey %d (sRGB %d/255 in all three channels), L*, a*, b*:" % (grey, grey))
    for name, lab in (("Vorlisk", ours), ("Octave image rgb2lab", octave_lab),
                      ("scikit-image rgb2lab", sk_lab), ("OpenCV float32", cv_lab)):
        print("  %-22s %s" % (name, "  ".join("%+.6g" % v for v in lab[grey])))
    greys_ours = ours[:n_greys]
    print("  largest |a*|, |b*| of Vorlisk over all 256 greys: %.4f, %.4f" %
          (np.max(np.abs(greys_ours[:, 1])), np.max(np.abs(greys_ours[:, 2]))))
    print()
    print("Round trip, largest difference from the sRGB input (any channel):")
    for name, back in (("Vorlisk then Tamberin", ours_back),
                       ("Octave image", octave_back), ("scikit-image", sk_back)):
        print("  %-22s %.4g" % (name, np.nanmax(np.abs(back - x))))
    ours_cube, lowest, highest, theirs_cube = cube_round_trips()
    print("  over all 2^24 8-bit colours: Vorlisk then Tamberin %.4g (from %.4g to 1 + %.3g),"
          " Octave image %.3g" % (ours_cube, lowest, highest - 1, theirs_cube))
    print()
    print("Mixed converters, largest difference from the sRGB input (any channel; in 8-bit steps):")
    for name, back in (("Tamberin(Octave rgb2lab)", tamberin_of_octave),
                       ("Octave lab2rgb(Vorlisk)", octave_of_vorlisk),
                       ("Tamberin(skimage rgb2lab)", tamberin_of_sk),
                       ("skimage lab2rgb(Vorlisk)", sk_of_vorlisk)):
        worst = np.nanmax(np.abs(back - x))
        print("  %-26s %.3g (%.2f)" % (name, worst, worst * 255))
    print()
    beyond = (ours_back < 0) | (ours_back > 1)
    print("Tamberin(Vorlisk(x)) outside [0, 1] (Linux and Octave builds): "
          "%d of %d pixels, from %.3g to 1 + %.3g" %
          (np.count_nonzero(beyond.any(axis=1)), len(x), ours_back.min(), ours_back.max() - 1))
    for rgb in ([1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 1, 1], [0, 0, 0]):
        lab = ours[np.flatnonzero((x == rgb).all(axis=1))[0]]
        back = ours_back[np.flatnonzero((x == rgb).all(axis=1))[0]]
        print("  %s -> %s" % (rgb, "  ".join("%.8g" % v for v in back)))


if __name__ == "__main__":
    main()
