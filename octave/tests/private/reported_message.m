## text = reported_message (plugin, message)
##
## The error message as an Octave user sees it after a plug-in raised MESSAGE
## with mexErrMsgTxt: Octave opens it with the plug-in's name and a colon, and
## drops the final line feed.
function text = reported_message (plugin, message)
  assert (message(end) == "\n", "plug-in messages end in a line feed");
  text = [plugin ": " message(1:end-1)];
endfunction
