## `help Vorlisk` and `help Tamberin` print the help file that stands beside
## each plug-in: its whole comment block, each line without its "%".

%!test
%! for name = {"Vorlisk", "Tamberin"}
%!   plugin = which (name{1});
%!   [folder, base] = fileparts (plugin);
%!   help_file = fullfile (folder, [base ".m"]);
%!   assert (exist (help_file, "file") == 2, "no %s beside %s", help_file, plugin);
%!   lines = strsplit (strtrim (fileread (help_file)), "\n");
%!   assert (numel (lines) > 10);
%!   assert (all (cellfun (@(line) line(1) == "%", lines)));
%!   text = strjoin (cellfun (@(line) line(2:end), lines, "UniformOutput", false), "\n");
%!   assert (strncmp (text, [upper(name{1}) " Convert "], numel (name{1}) + 9));
%!   printed = evalc (["help " name{1}]);
%!   assert (! isempty (strfind (printed, text)), "help %s printed:\n%s", name{1}, printed);
%! endfor
