## expect_message (plugin, args, message)
##
## Calls the plug-in named PLUGIN with the arguments in the cell ARGS, once
## asking for a result and once with nargout = 0, and checks that each call
## ends with exactly MESSAGE (as the plug-in raises it, final line feed
## included) and assigns no result.
function expect_message (plugin, args, message)
  expected = reported_message (plugin, message);
  fn = str2func (plugin);
  for with_result = [true false]
    raised = "";
    result_assigned = false;
    try
      if (with_result)
        result = fn (args{:});
        result_assigned = true;
      else
        fn (args{:});
      endif
    catch err
      raised = err.message;
    end_try_catch
    assert (! result_assigned, "%s returned a result", plugin);
    assert (raised, expected);
  endfor
endfunction
