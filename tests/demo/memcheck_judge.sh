# Judges a memcheck log: prints its summary lines and, under a heading, every
# record (definitely or indirectly lost block, invalid access, use of an
# uninitialised value, mismatched free, overlap) with a frame in one of the
# project's source folders (not its build folders), then fails when there is
# one. Mesa's driver keeps allocations of its own until the process ends;
# those are not the project's and are not judged.
# Usage (sourced): memcheck_judge <log> <project root>
memcheck_judge() {
    local log=$1 root=$2 records
    # One record per block of the log between empty lines (once valgrind's
    # process prefix is gone).
    records=$(sed 's/^==[0-9]*== \{0,1\}//' "$log" | awk -v root="$root/" '
        BEGIN { RS = ""; FS = "\n" }
        /(definitely|indirectly) lost in|Invalid (read|write|free)|uninitialised|Mismatched free|overlap/ {
            for (i = 1; i <= NF; i++)
                if (index($i, root) > 0 && index($i, root "build/") == 0) {
                    print $0 "\n"
                    break
                }
        }')
    grep -E "definitely lost:|indirectly lost:|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
    if [ -n "$records" ]; then
        echo "records with frames in the project's sources:"
        echo "$records"
        return 1
    fi
    return 0
}
