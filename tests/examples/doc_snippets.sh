#!/usr/bin/env bash
# Every ```cpp block of the README and of the guide (docs/*.md) is a
# verbatim piece of one of the examples, which CI builds and runs, and the
# first project's CMakeLists.txt is the one CI builds: neither shows code
# that does not compile. Usage: doc_snippets.sh <source tree>. Ends with 0
# when all are.
set -uo pipefail
root=$1
failures=0 blocks=0
for page in "$root"/README.md "$root"/docs/*.md; do
    block= inside=0 start=0 number=0
    while IFS= read -r line; do
        number=$((number + 1))
        if [ $inside -eq 0 ] && [ "$line" = '```cpp' ]; then
            inside=1 block= start=$number
        elif [ $inside -eq 1 ] && [ "$line" = '```' ]; then
            inside=0 blocks=$((blocks + 1))
            found=0
            for example in "$root"/examples/*.cpp; do
                content=$(<"$example")$'\n'
                if [[ $content == *"$block"* ]]; then
                    found=1
                    break
                fi
            done
            if [ $found -eq 0 ]; then
                echo "FAILED: $(basename "$page"):$start: the block is in no example"
                failures=$((failures + 1))
            fi
        elif [ $inside -eq 1 ]; then
            block+="$line"$'\n'
        fi
    done <"$page"
done
# The first project's CMakeLists.txt, indented as a code block, is the one
# guide_program.sh builds.
project=$(sed 's/^/    /' "$root/tests/examples/guide/CMakeLists.txt")
page=$(<"$root/docs/getting-started.md")
if [[ $page != *"$project"* ]]; then
    echo "FAILED: getting-started.md does not show tests/examples/guide/CMakeLists.txt"
    failures=$((failures + 1))
fi
echo "$blocks code blocks of the guide checked against the examples, $failures not found"
[ $blocks -gt 0 ] && [ $failures -eq 0 ]
