#!/bin/sh
# Runs one test program in a machine root of its own:
#   run-in-fresh-root.sh ROOTS PROGRAM [ARGS...]
# CTest names the root in POSSUITE_ROOT (the test's ENVIRONMENT property). It must be a folder
# directly below ROOTS, so that nothing else is ever cleared; it is made empty before the program
# starts, and the program replaces this script, so CTest sees its exit and its signals as they are.
set -u
roots=${1:?usage: run-in-fresh-root.sh ROOTS PROGRAM [ARGS...]}
shift
root=${POSSUITE_ROOT:-}
case "$root" in
  "$roots"/*/* | "$roots"/. | "$roots"/.. )
    echo "run-in-fresh-root: POSSUITE_ROOT ($root) is not a folder directly below $roots" >&2
    exit 2 ;;
  "$roots"/?*) ;;
  *)
    echo "run-in-fresh-root: POSSUITE_ROOT ($root) is not a folder directly below $roots" >&2
    exit 2 ;;
esac
rm -rf -- "$root"
mkdir -p -- "$roots" && mkdir -m 0700 -- "$root" || exit 2
exec "$@"
