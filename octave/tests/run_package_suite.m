## run_package_suite (tarball)
##
## Installs the package TARBALL as a user would (`pkg install`, which builds
## it from source), but into a fresh temporary prefix with its own package
## list, so that the user's Octave is not touched; loads it and checks what
## a user of the package sees: the Octave-native plug-ins (.oct files),
## `pkg describe`, each plug-in found once by
## `lookfor` under "L*a*b*", "color" and "colour", the package's version in
## `help`, the demonstration `colorchecker`, and the package's own checks
## (the suite of this folder) run by `pkg test` against the installed
## plug-ins, counting none of their helpers among the package's files; then
## removes the prefix again.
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
    version = installed{1}.version;

    described = evalc ('pkg ("describe", "vorlisk-tamberin")');
    assert (! isempty (strfind (described, "Package name:\n\tvorlisk-tamberin")));
    described = evalc ('pkg ("describe", "-verbose", "vorlisk-tamberin")');
    printf ("%s", described);
    assert (! isempty (regexp (described, "Provides:\\s+Colour conversion\\s+Vorlisk\\s+Tamberin")),
            "pkg describe lists no functions");

    pkg ("load", "vorlisk-tamberin");
    expect_plugins_under (prefix, ".oct");
    for word = {"L*a*b*", "color", "colour"}
      [functions, ~] = lookfor (word{1});
      for name = {"Vorlisk", "Tamberin"}
        assert (sum (strcmp (functions, name{1})) == 1,
                "lookfor %s lists %s other than once", word{1}, name{1});
      endfor
    endfor
    for name = {"Vorlisk", "Tamberin"}
      assert (! isempty (strfind (evalc (["help " name{1}]), ["version " version])),
              "help %s does not show version %s", name{1}, version);
    endfor
    ## The demonstration comes with the package.
    assert (strncmp (which ("colorchecker"), prefix, numel (prefix)),
            "colorchecker is '%s', not the package's", which ("colorchecker"));
    shown = evalc ("colorchecker");
    assert (! isempty (strfind (shown, "Colour-checker chart")), "colorchecker printed:\n%s", shown);

    ## pkg test prints its summary; a failure shows as a FAIL count.
    tested = evalc ('pkg ("test", "vorlisk-tamberin")');
    printf ("%s", tested);
    passed = regexp (tested, "PASS\\s+(\\d+)", "tokens", "once");
    failed = regexp (tested, "FAIL\\s+(\\d+)", "tokens", "once");
    assert (! isempty (passed) && str2double (passed{1}) > 0, "pkg test ran no test");
    assert (isempty (failed) || str2double (failed{1}) == 0, "pkg test failed");
    ## Its count of files without tests counts the package's own functions
    ## (the plug-ins' help files and the demonstrations) and its tests, not
    ## the tests' helpers.
    own = numel (dir (fullfile (installed{1}.dir, "*.m"))) ...
          + numel (dir (fullfile (installed{1}.archprefix, "*", "*.m")));
    tests = numel (dir (fullfile (installed{1}.dir, "tests", "*_test.m")));
    counted = regexp (tested, "(\\d+) \\(of (\\d+)\\) \\.m files have no tests", "tokens", "once");
    assert (isequal (str2double (counted(:)'), [own, own + tests]),
            "pkg test counts other files than the package's %d and its %d tests", own, tests);
  unwind_protect_cleanup
    confirm_recursive_rmdir (false, "local");
    rmdir (prefix, "s");
  end_unwind_protect
endfunction
