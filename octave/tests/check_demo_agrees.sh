#!/usr/bin/env bash
# check_demo_agrees.sh <colorchecker> <octave-cli> <octave plug-in folder> <demo folder>
#
# The demonstration as a host user runs it (demo/colorchecker.m in Octave,
# with the Octave plug-ins on the path) prints exactly what the stand-in
# host's colorchecker prints with the Linux deliverables: the same table
# from the same kernels, so the host user's copy of the chart and its
# layout match the program's.
set -u
colorchecker=$1
octave=$2
plugins=$3
demo=$4
standin=$("$colorchecker") || { echo "colorchecker failed"; exit 1; }
host=$("$octave" --no-gui --norc --no-history --eval \
       "addpath('$plugins'); addpath('$demo'); colorchecker") ||
  { echo "colorchecker.m failed in Octave"; exit 1; }
if [ "$standin" != "$host" ]; then
  echo "colorchecker.m in Octave and the stand-in host's colorchecker differ:"
  diff <(echo "$standin") <(echo "$host")
  exit 1
fi
echo "$host"
echo "colorchecker.m in Octave prints the stand-in host's table, line for line"
