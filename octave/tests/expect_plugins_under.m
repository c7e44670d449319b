## expect_plugins_under (location)
##
## Checks that the Vorlisk and Tamberin that Octave finds first on its path
## are plug-ins (.mex files) under LOCATION: the build's deliverables folder,
## or an installed package.
function expect_plugins_under (location)
  for name = {"Vorlisk", "Tamberin"}
    found = which (name{1});
    if (! strncmp (found, location, numel (location))
        || ! strcmp (found(end-3:end), ".mex"))
      error ("%s is '%s', not a plug-in under %s", name{1}, found, location);
    endif
    printf ("%s: %s\n", name{1}, found);
  endfor
endfunction
