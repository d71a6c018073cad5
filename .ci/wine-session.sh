# Sourced by the test and demo scripts: a private Xvfb display and a Wine
# prefix under the build folder, created once per run and reused within it.
# wine_session_start <build dir>; wine_session_stop.

wine_session_start() {
    local build_dir=$1
    WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
    WINESERVER=$(command -v wineserver || command -v wineserver64 || echo /usr/lib/wine/wineserver64)
    export WINEPREFIX="$build_dir/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEARCH=win64

    # The server picks a free display and writes its number once it accepts
    # connections; up to 30 seconds are given for that.
    local number_file
    number_file=$(mktemp)
    # -noreset: a server that resets when its last client leaves refuses
    # connections meanwhile.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    local deadline=$((SECONDS + 30))
    while [ ! -s "$number_file" ] && [ $SECONDS -lt $deadline ]; do
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"

    if [ ! -d "$WINEPREFIX/drive_c" ]; then
        mkdir -p "$WINEPREFIX"
        "$WINE" wineboot -i >/dev/null 2>&1
        # Without a window manager, an unmanaged X11 driver keeps DestroyWindow
        # from waiting for one.
        "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    fi
    "$WINESERVER" -p
    "$WINE" cmd /c exit >/dev/null 2>&1
}

wine_session_stop() {
    [ -n "${WINESERVER:-}" ] && "$WINESERVER" -k >/dev/null 2>&1
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    XVFB_PID=
}
