## The calls both plug-ins share: argument count, class, storage and shape,
## each failure with its exact message, and the shapes that are converted.

## The tests' helpers are in private/ beside this file, where pkg test does
## not count them among the package's functions.
%!shared plugins, kinds, count_message, class_message, sparse_message
%! addpath (fullfile (fileparts (which ("gateway_test")), "private"));
%! plugins = {"Vorlisk", "Tamberin"};
%! kinds = {"sRGB", "Lab"};
%! count_message = "Exactly one input argument required.\n";
%! class_message = "Input data has to be double.\n";
%! sparse_message = "Input data has to be a full matrix, not a sparse one.\n";

## The count is tested first, whatever the arguments are.
%!test
%! calls = {{}, {[0.5 0.5 0.5], [0.5 0.5 0.5]}, {int8([1 2 3]), "abc"}, ...
%!          {zeros(3, 5), {}}, {sparse([1 1 1]), @sin, 3}};
%! for p = 1:2
%!   for c = 1:numel (calls)
%!     expect_message (plugins{p}, calls{c}, count_message);
%!   endfor
%! endfor

## Octave's error holds exactly the reported text, also in lasterr, with no
## identifier.
%!test
%! try
%!   Vorlisk ();
%! catch err
%! end_try_catch
%! assert (err.message, "Vorlisk: Exactly one input argument required.");
%! assert (lasterr (), err.message);
%! assert (err.identifier, "");

## Every class other than double, in an accepted shape and in a rejected one:
## the class comes before the shape.
%!test
%! values = {single([0.5 0.5 0.5]), int8([0 0 0]), uint8([0 0 0]), ...
%!           int16([0 0 0]), uint16([0 0 0]), int32([0 0 0]), ...
%!           uint32([0 0 0]), int64([0 0 0]), uint64([0 0 0]), ...
%!           true(1, 3), "abc", {0.5, 0.5, 0.5}, struct("c", {1, 2, 3}), ...
%!           @sin, complex(single([0.5 0.5 0.5]), 1), sparse(true(1, 3)), ...
%!           single(zeros(3, 5)), uint8(zeros(4, 2, 4)), cell(2, 2, 3, 2)};
%! for p = 1:2
%!   for v = 1:numel (values)
%!     expect_message (plugins{p}, values(v), class_message);
%!   endfor
%! endfor

## Sparse double storage, real or complex, before the shape.
%!test
%! values = {sparse([0.5 0.5 0.5]), sparse(zeros(3, 5)), ...
%!           sparse(complex([0.5 0.5 0.5], 1)), sparse(zeros(0, 3))};
%! for p = 1:2
%!   for v = 1:numel (values)
%!     expect_message (plugins{p}, values(v), sparse_message);
%!   endfor
%! endfor

## Shapes that are neither N-by-3 nor H-by-W-by-3.
%!test
%! shapes = {[3 5], [4 2 4], [2 2 3 2], [3 1], [1 1], [0 0], [1 6], ...
%!           [3 3 3 3], [1 1 3 1 2]};
%! for p = 1:2
%!   message = [kinds{p} " input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n"];
%!   for s = 1:numel (shapes)
%!     expect_message (plugins{p}, {zeros(shapes{s})}, message);
%!   endfor
%! endfor

## Accepted shapes: the result has the input's shape, and every pixel, found
## by its position in the host's column-major layout, holds what a one-pixel
## call gives for it. A 3-by-3 matrix is three pixels, its columns the
## channels; a trailing singleton fourth dimension is dropped by Octave.
%!test
%! shapes = {[5 3], [3 3], [1 3], [4 2 3], [1 1 3], [3 4 3 1], [0 3], ...
%!           [0 4 3], [4 0 3]};
%! rand ("state", 7);
%! for p = 1:2
%!   fn = str2func (plugins{p});
%!   for s = 1:numel (shapes)
%!     input = rand (shapes{s});
%!     if (p == 2)
%!       input = input * 100 - 20;
%!     endif
%!     result = fn (input);
%!     assert (size (result), size (input));
%!     assert (class (result), "double");
%!     assert (isreal (result));
%!     pixels = reshape (input, [], 3);
%!     converted = reshape (result, [], 3);
%!     for k = 1:rows (pixels)
%!       assert (converted(k,:), fn (pixels(k,:)));
%!     endfor
%!   endfor
%! endfor

## A result is produced when no output is asked for: it goes to ans.
%!test
%! for p = 1:2
%!   fn = str2func (plugins{p});
%!   clear ans;
%!   fn ([0.5 0.25 0.75]);
%!   assert (ans, fn ([0.5 0.25 0.75]));
%! endfor

## A complex input is converted from its real part; the result is real.
%!test
%! for p = 1:2
%!   fn = str2func (plugins{p});
%!   real_part = [0.25 0.5 0.75; 1 0 0.5];
%!   result = fn (complex (real_part, [1 -2 3; 0.5 0.5 9]));
%!   assert (isreal (result));
%!   assert (result, fn (real_part));
%! endfor

## Octave's dimensions are 64-bit. One that does not fit 32 bits gets the
## host adapter's message instead of a truncated size, when the array has
## the right shape; the class, storage and shape tests come first, so an
## array of the wrong shape gets the shape message whichever dimension is
## too large. 2^31 - 1 fits. These arrays are empty, so they take no memory.
%!test
%! too_large = "Array dimensions have to fit in 32-bit signed integers.\n";
%! for p = 1:2
%!   fn = str2func (plugins{p});
%!   shape_message = [kinds{p} " input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n"];
%!   expect_message (plugins{p}, {zeros(0, 2^31, 3)}, too_large);
%!   expect_message (plugins{p}, {zeros(2^31, 0, 3)}, too_large);
%!   expect_message (plugins{p}, {zeros(0, 2^31)}, shape_message);
%!   expect_message (plugins{p}, {zeros(2^31, 0)}, shape_message);
%!   expect_message (plugins{p}, {zeros(3, 0, 2^32 + 3)}, shape_message);
%!   expect_message (plugins{p}, {zeros(2^31, 0, 2)}, shape_message);
%!   expect_message (plugins{p}, {zeros(0, 2^31, 3, 2)}, shape_message);
%!   expect_message (plugins{p}, {false(2^31, 0)}, class_message);
%!   expect_message (plugins{p}, {sparse(2^31, 3)}, sparse_message);
%!   assert (size (fn (zeros (2^31 - 1, 0, 3))), [2^31-1, 0, 3]);
%!   assert (size (fn (zeros (0, 2^31 - 1, 3))), [0, 2^31-1, 3]);
%! endfor
