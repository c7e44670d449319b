## run_package_suite (tarball)
##
## Installs the package TARBALL as a user would (`pkg install`, which builds
## it from source), but into a fresh temporary prefix with its own package
## list, so that the user's Octave is not touched; loads it, runs the suite
## against the installed plug-ins, and removes the prefix again.
function run_package_suite (tarball)
  prefix = tempname ();
  mkdir (prefix);
  unwind_protect
    pkg ("prefix", fullfile (prefix, "share"), fullfile (prefix, "lib"));
    pkg ("local_list", fullfile (prefix, "octave_packages"));
    pkg ("install", "-local", tarball);
    [installed, ~] = pkg ("list");
    names = cellfun (@(p) p.name, installed, "UniformOutput", false);
    assert (names, {"vorlisk-tamberin"});
    pkg ("load", "vorlisk-tamberin");
    run_suite (prefix);
  unwind_protect_cleanup
    confirm_recursive_rmdir (false, "local");
    rmdir (prefix, "s");
  end_unwind_protect
endfunction
