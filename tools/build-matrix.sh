#!/usr/bin/env bash
# The release check: the eight default builds a user may make, g++ and
# clang++ each in Debug, Release, RelWithDebInfo and MinSizeRel, each
# configured as the guide does (tests, demo and examples included) in
# build/matrix/<compiler>-<type>, built and its tests run. Warnings are not
# errors by default, as in a user's build, and each build's warnings are
# counted; with --werror they are errors (as in CI). Ends with a table of
# every build (warnings, build, tests, seconds) and status 1 when one of them
# failed to build or its tests failed.
# Usage: tools/build-matrix.sh [--werror] [--no-tests] [<compiler>-<type> ...]
# KELMO_JOBS sets the parallel jobs (nproc by default).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KELMO_JOBS:-$(nproc)}
werror=OFF tests=1
selected=()
for argument in "$@"; do
    case "$argument" in
    --werror) werror=ON ;;
    --no-tests) tests=0 ;;
    -*) echo "unknown option $argument" >&2; exit 2 ;;
    *) selected+=("$argument") ;;
    esac
done
if [ ${#selected[@]} -eq 0 ]; then
    for compiler in g++ clang++; do
        for type in Debug Release RelWithDebInfo MinSizeRel; do
            selected+=("$compiler-$type")
        done
    done
fi

c_compiler() { [ "$1" = clang++ ] && echo clang || echo gcc; }

declare -a rows
status=0
for build in "${selected[@]}"; do
    compiler=${build%-*} type=${build##*-}
    dir="$root/build/matrix/$build"
    mkdir -p "$dir"
    start=$SECONDS
    echo "=== $build"
    built=FAILED tested=-
    if cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        -DCMAKE_C_COMPILER="$(c_compiler "$compiler")" -DCMAKE_CXX_COMPILER="$compiler" \
        -DKELMO_WERROR="$werror" >"$dir.configure.log" 2>&1 &&
        cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1; then
        built=ok
    fi
    build_seconds=$((SECONDS - start))
    warnings=$(grep -c -E 'warning:|error:' "$dir.build.log")
    if [ $built = ok ] && [ $tests -eq 1 ]; then
        if ctest --test-dir "$dir" -j "$jobs" --output-on-failure >"$dir.test.log" 2>&1; then
            tested=ok
        else
            tested=FAILED
            grep -E '^\s*[0-9]+ - ' "$dir.test.log"
        fi
    fi
    [ $built = ok ] || grep -E -A3 'error:' "$dir.build.log" | head -n 40
    { [ $built = ok ] && [ $tested != FAILED ]; } || status=1
    rows+=("$(printf '%-22s warnings %-4s build %-6s tests %-6s %5ss (build %ss)' "$build" \
        "$warnings" "$built" "$tested" $((SECONDS - start)) "$build_seconds")")
done

echo
echo "=== builds (warnings as errors $werror; logs in build/matrix/)"
printf '%s\n' "${rows[@]}"
exit $status
