## expect_plugins_under (location, extension)
##
## Checks that the Vorlisk and Tamberin that Octave finds first on its path
## are plug-ins with the file EXTENSION (".oct" or ".mex") under LOCATION:
## one of the build's deliverables folders, or an installed package.
function expect_plugins_under (location, extension)
  for name = {"Vorlisk", "Tamberin"}
    found = which (name{1});
    if (! strncmp (found, location, numel (location))
        || ! strcmp (found(end-3:end), extension))
      error ("%s is '%s', not a plug-in under %s", name{1}, found, location);
    endif
    printf ("%s: %s\n", name{1}, found);
  endfor
endfunction
