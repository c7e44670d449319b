# The files that git tracks, for the scripts that package or release the
# sources: an untracked file in the working tree (a note, a cache, anything
# with a path or a user name in it) stays out of what is shipped. Sourced.

# is_checkout <folder>: whether <folder> is the top of a git checkout. A
# folder merely inside one is not: the release's copy of the sources lies in
# build/ of the checkout it was copied from, where git tracks nothing.
is_checkout() {
  command -v git >/dev/null || return 1
  local top
  top=$(git -C "$1" rev-parse --show-toplevel 2>/dev/null) || return 1
  [ "$top" = "$(cd "$1" && pwd -P)" ]
}

# copy_tracked_files <repository> <destination> [<path>...]: copies the files
# that git tracks under the paths (all of them without paths), as they are
# in the working tree, to the same paths under <destination>, with their
# modes and times (so that a build of the copy is as incremental as one of
# the checkout). A tracked file that the working tree has deleted is left
# out.
#
# Outside a git checkout (sources unpacked from an archive, which holds only
# what git tracked) there is nothing to tell tracked from untracked files:
# every file under the paths is copied, and a note on standard error says
# so.
copy_tracked_files() {
  local repository=$1 destination=$2
  shift 2
  mkdir -p "$destination"
  if is_checkout "$repository"; then
    git -C "$repository" ls-files -z -- "$@" |
      while IFS= read -r -d '' file; do
        if [ -e "$repository/$file" ]; then printf '%s\0' "$file"; fi
      done
  else
    echo "note: $repository is not a git checkout; taking every file under" \
         "${*:-it}, untracked ones included" >&2
    (cd "$repository" && find "${@:-.}" -type f -print0)
  fi | (cd "$repository" && tar --null -T - -cf -) | tar -C "$destination" -xf -
}
