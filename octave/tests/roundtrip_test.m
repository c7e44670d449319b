## Vorlisk followed by Tamberin: close to, but not exactly, the identity,
## since the two directions use different forms of the CIE constants.

## White and black come back as published for the unlimited Linux build.
%!test
%! white = Tamberin (Vorlisk ([1 1 1]));
%! assert (all (abs (white - [1.0000055 0.9999903 1.0000797]) <= 5e-8));
%! black = Tamberin (Vorlisk ([0 0 0]));
%! assert (all (black > -9e-10 & black < -7e-10));

## Random colours, as an image, come back to within half an 8-bit step.
%!test
%! rand ("state", 11);
%! rgb = rand (60, 40, 3);
%! back = Tamberin (Vorlisk (rgb));
%! assert (size (back), size (rgb));
%! assert (max (abs (back(:) - rgb(:))) < 2e-3);

## An 8-bit image as a host user has it: written to a PNG file, read back
## with imread, scaled to [0, 1], converted both ways, and rounded back to
## 8 bits gives every pixel of the file exactly.
%!test
%! [r, g, b] = ndgrid (0:17:255, 0:17:255, 0:17:255);
%! pixels = uint8 ([r(:) g(:) b(:)]);
%! written = reshape (pixels, 64, 64, 3);
%! file = [tempname() ".png"];
%! unwind_protect
%!   imwrite (written, file);
%!   img = imread (file);
%! unwind_protect_cleanup
%!   if (exist (file, "file"))
%!     delete (file);
%!   endif
%! end_unwind_protect
%! assert (img, written);
%! rgb = im2double (img);
%! assert (rgb, double (img) / 255);
%! back = Tamberin (Vorlisk (rgb));
%! assert (size (back), [64 64 3]);
%! assert (max (abs (back(:) - rgb(:))) < 2e-3);
%! assert (uint8 (round (back * 255)), written);
