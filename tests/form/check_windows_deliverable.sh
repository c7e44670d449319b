#!/usr/bin/env bash
# check_windows_deliverable.sh <objdump> <file>
#
# Checks that a file has the form of a Windows plug-in deliverable, with
# MinGW-w64's objdump -p:
# - an x86-64 (PE32+) DLL exporting mexFunction alone, undecorated;
# - importing the host's libmx.dll and libmex.dll, at most the C runtime
#   (msvcrt.dll, for the platform's pow of the reference build) and
#   KERNEL32.dll besides: no libstdc++-6.dll, libgcc_s_seh-1.dll or
#   libwinpthread-1.dll;
# - no DLL entry point, so no start-up or shutdown code runs in it, and no
#   thread-local storage callbacks.
# Prints every violation and exits 1 if there is any.
set -u
objdump=$1
file=$2
fail=0
problem() { echo "$file: $*"; fail=1; }

headers=$("$objdump" -p "$file") || { echo "$file: not a PE file"; exit 1; }
grep -q 'file format pei-x86-64' <<<"$headers" || problem "not an x86-64 PE file"
grep -q -E '^Magic[[:space:]]+020b' <<<"$headers" || problem "not PE32+"
grep -q -E '^[[:space:]]+DLL$' <<<"$headers" || problem "not a DLL"

# Names in the export table's name pointer table.
exported=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\][[:space:]]*//p' | sort -u | tr '\n' ' ')
[ "$exported" = "mexFunction " ] || problem "exports [$exported], not mexFunction alone"

imported=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u |
  tr '\n' ' ')
for required in libmex.dll libmx.dll; do
  grep -q -w "$required" <<<"$imported" || problem "does not import $required"
done
for dll in $imported; do
  case $dll in
    libmex.dll | libmx.dll | msvcrt.dll | kernel32.dll) ;;
    *) problem "imports $dll" ;;
  esac
done

grep -q -E '^AddressOfEntryPoint[[:space:]]+0+$' <<<"$headers" ||
  problem "has a DLL entry point (start-up and shutdown code)"
grep -q -E '^Entry 9 0*[1-9a-f][0-9a-f]* ' <<<"$headers" &&
  problem "has a thread-local storage directory (TLS callbacks)"

[ $fail = 0 ] && echo "$file: deliverable form is correct"
exit $fail
