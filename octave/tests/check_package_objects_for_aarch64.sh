#!/usr/bin/env bash
# check_package_objects_for_aarch64.sh <package tarball> <mkoctfile> <aarch64 g++>
#
# The Octave package builds on a 64-bit Arm Octave: unpacks the package and
# runs its own Makefile's `objects` target (every object of both plug-ins,
# .oct and .mex, no link) with an mkoctfile whose compiler is the aarch64 cross compiler
# (Octave's headers are the build machine's; they describe the same mex
# interface). Fails unless every object is AArch64 code, the instruction
# sets compiled are exactly those the package's list of instruction sets
# gives 64-bit Arm (none of x86-64's), and the Arm CPU query replaced the
# x86-64 one.
set -euo pipefail
tarball=$1
mkoctfile=$2
cross_cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tar -xzf "$tarball" -C "$work"
src=$(echo "$work"/*/src)
[ -f "$src/Makefile" ] || { echo "no src/Makefile in $tarball"; exit 1; }

# An mkoctfile for a 64-bit Arm Octave, as far as `objects` asks it: the
# compiler's name, and -c (with or without --mex) with the compiler flags in
# CXXFLAGS.
fake=$work/mkoctfile
cat >"$fake" <<FAKE
#!/usr/bin/env bash
set -euo pipefail
case "\$1" in
  -p)
    case "\$2" in
      CXX) echo "$cross_cxx" ;;
      CANONICAL_HOST_TYPE) echo aarch64-unknown-linux-gnu ;;
      *) "$mkoctfile" -p "\$2" ;;
    esac ;;
  --mex | -c)
    [ "\$1" = --mex ] && shift
    exec "$cross_cxx" \${CXXFLAGS:-} -fPIC $("$mkoctfile" -p INCFLAGS) "\$@" ;;
  *) echo "unexpected mkoctfile call: \$*" >&2; exit 2 ;;
esac
FAKE
chmod +x "$fake"

objects=$work/objects
make --no-print-directory -C "$src" -f Makefile objects MKOCTFILE="$fake" OBJDIR="$objects" \
     WERROR=-Werror >"$work/make.log" 2>&1 || { cat "$work/make.log"; exit 1; }

status=0
count=0
for object in "$objects"/*.o; do
  count=$((count + 1))
  machine=$(readelf -h "$object" | sed -n 's/^ *Machine: *//p')
  if [ "$machine" != "AArch64" ]; then
    echo "$(basename "$object"): $machine, not AArch64"
    status=1
  fi
done
sets=$(cd "$objects" && ls kernels_*.o powers_*.o | sed 's/^[a-z]*_\(.*\)\.o$/\1/' | sort -u | tr '\n' ' ')
expected=$(sed -n 's/^ *"\([a-z0-9]*\) k[A-Za-z0-9]* \(any\|arm64\)\( [^"]*\)\{0,1\}"$/\1/p' \
             "$src/cmake/InstructionSets.cmake" | sort -u | tr '\n' ' ')
if [ -z "$expected" ] || [ "$sets" != "$expected" ]; then
  echo "instruction sets compiled: $sets(the list gives 64-bit Arm: $expected)"
  status=1
fi
if [ ! -f "$objects/cpu_path_arm64.o" ] || [ -f "$objects/cpu_path_x86_64.o" ]; then
  echo "the CPU query is not 64-bit Arm's: $(cd "$objects" && ls cpu_path_*.o)"
  status=1
fi
[ $status = 0 ] && echo "$count AArch64 objects, instruction sets: $sets"
exit $status
