## run_package_suite (tarball)
##
## Installs the package TARBALL as a user would (`pkg install`, which builds
## it from source), but into a fresh temporary prefix with its own package
## list, so that the user's Octave is not touched; loads it and checks what
## a user of the package sees: `pkg describe`, each help file once for
## `lookfor`, and the package's own checks (the suite of this folder) run by
## `pkg test` against the installed plug-ins; then removes the prefix again.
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

    described = evalc ('pkg ("describe", "vorlisk-tamberin")');
    assert (! isempty (strfind (described, "Package name:\n\tvorlisk-tamberin")));
    described = evalc ('pkg ("describe", "-verbose", "vorlisk-tamberin")');
    printf ("%s", described);
    assert (! isempty (regexp (described, "Provides:\\s+Colour conversion\\s+Vorlisk\\s+Tamberin")),
            "pkg describe lists no functions");

    pkg ("load", "vorlisk-tamberin");
    expect_plugins_under (prefix);
    [functions, ~] = lookfor ("L*a*b*");
    for name = {"Vorlisk", "Tamberin"}
      assert (sum (strcmp (functions, name{1})) == 1,
              "lookfor lists %s other than once", name{1});
    endfor

    ## pkg test prints its summary; a failure shows as a FAIL count.
    tested = evalc ('pkg ("test", "vorlisk-tamberin")');
    printf ("%s", tested);
    passed = regexp (tested, "PASS\\s+(\\d+)", "tokens", "once");
    failed = regexp (tested, "FAIL\\s+(\\d+)", "tokens", "once");
    assert (! isempty (passed) && str2double (passed{1}) > 0, "pkg test ran no test");
    assert (isempty (failed) || str2double (failed{1}) == 0, "pkg test failed");
  unwind_protect_cleanup
    confirm_recursive_rmdir (false, "local");
    rmdir (prefix, "s");
  end_unwind_protect
endfunction
