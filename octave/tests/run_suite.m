## run_suite (location, extension)
##
## Runs every *_test.m file in this folder with Octave's own `test` against
## the plug-ins that Octave finds first on its path, after checking that
## Vorlisk and Tamberin are found under LOCATION (one of the build's
## deliverables folders) as files with the EXTENSION (".oct" or ".mex").
## The caller puts them on the path. Any failing test block ends the run
## with an error, so octave-cli exits with a failure status. (An
## installed package runs the same files through `pkg test`.)
function run_suite (location, extension)
  here = fileparts (mfilename ("fullpath"));
  addpath (here);
  expect_plugins_under (location, extension);

  files = dir (fullfile (here, "*_test.m"));
  failed = {};
  for k = 1:numel (files)
    [passed, total] = test (fullfile (here, files(k).name), "quiet", stdout);
    printf ("%-20s %d of %d passed\n", files(k).name, passed, total);
    if (total == 0 || passed < total)
      failed{end+1} = files(k).name;
    endif
  endfor
  if (! isempty (failed))
    error ("run_suite: failures in %s", strjoin (failed, ", "));
  endif
endfunction
