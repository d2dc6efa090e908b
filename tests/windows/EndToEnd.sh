#!/bin/sh
# The Windows programs against the Linux software processor, under Wine: the processor
# runs on a pseudo-terminal that the Wine prefix sees as a COM port. The Windows
# tunsora-cli must give what the Linux one gives on a processor of its own.
#   EndToEnd.sh WINDOWS_BIN LINUX_BIN WORK_DIR SCREENSHOT.png
# Needs WINEPREFIX and DISPLAY set up (scripts/windows does). Exits non-zero on a failure.
set -u
win=$1
lin=$2
work=$3
shot=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
failed=0
passed=0
pids=""

check() {
    what=$1
    shift
    if "$@"; then
        echo "ok      $what"
        passed=$((passed + 1))
    else
        echo "FAILED  $what"
        failed=$((failed + 1))
    fi
}

cleanup() { [ -n "$pids" ] && kill $pids 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT

# A processor on a new pseudo-terminal; its path lands in NAME.pty.
start_unit() {
    name=$1
    shift
    "$lin/tunsora-sim" --log "$work/$name.log" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids="$pids $!"
    echo $! >"$work/$name.pid"
    n=0
    while [ ! -s "$work/$name.out" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    head -1 "$work/$name.out" >"$work/$name.pty"
}

map_com() {
    wine reg add 'HKLM\Software\Wine\Ports' /v "$1" /d "$2" /f >/dev/null 2>&1
    ln -sfn "$2" "$WINEPREFIX/dosdevices/$(echo "$1" | tr 'A-Z' 'a-z')"
}

wcli() { wine "$win/tunsora-cli.exe" "$@"; }
lcli() { "$lin/tunsora-cli" "$@"; }
# Windows' console output ends its lines with CR LF.
unix_text() { tr -d '\r'; }
same() { cmp -s "$1" "$2"; }
status_is() { [ "$1" = "$2" ]; }
absent() { [ ! -e "$1" ]; }
# Nonempty and the same after the port's own name is taken out.
same_but_port() {
    [ -s "$1" ] && sed "s|$3|PORT|g" "$1" >"$1.cmp" && sed "s|$4|PORT|g" "$2" >"$2.cmp" &&
        cmp -s "$1.cmp" "$2.cmp"
}

start_unit windows
start_unit linux
# At the line's real pace, so that a transfer lasts long enough to be cut.
start_unit slow --wire-speed
com=COM5
wpty=$(cat windows.pty)
lpty=$(cat linux.pty)
map_com $com "$wpty"
map_com COM6 "$(cat slow.pty)"
# A fresh start of the prefix lists the new ports among the system's (SERIALCOMM).
wineserver -k 2>/dev/null
wineboot -r >/dev/null 2>&1

echo "== End to end: tunsora-cli.exe on $com ($wpty), tunsora-cli on $lpty"

wcli ports 2>/dev/null | unix_text >windows-ports.txt
check "ports lists $com" grep -qx "$com" windows-ports.txt

lcli new linux-new.prs >/dev/null
wcli new windows-new.prs >/dev/null
check "new writes the same file" same linux-new.prs windows-new.prs
wcli new "房间 12.prs" >/dev/null
check "new under a CJK name" same linux-new.prs "房间 12.prs"

lcli info --port "$lpty" >linux-info.txt 2>/dev/null
wcli info --port $com 2>/dev/null | unix_text >windows-info.txt
check "info" same_but_port windows-info.txt linux-info.txt $com "$lpty"

lcli apply linux-new.prs --port "$lpty" >/dev/null 2>&1
l=$?
wcli apply windows-new.prs --port $com >/dev/null 2>&1
w=$?
check "apply (exit $w, Linux $l)" status_is "$w$l" 00

lcli save -o linux-saved.prs --port "$lpty" >/dev/null 2>&1
wcli save -o windows-saved.prs --port $com >/dev/null 2>&1
check "save reads back the same preset" same linux-saved.prs windows-saved.prs

lcli store U03 ROOM12 --port "$lpty" >/dev/null 2>&1
l=$?
wcli store U03 ROOM12 --port $com >/dev/null 2>&1
w=$?
check "store (exit $w, Linux $l)" status_is "$w$l" 00

lcli upload -o linux-unit.unt --port "$lpty" >/dev/null 2>&1
wcli upload -o windows-unit.unt --port $com >/dev/null 2>&1
check "upload writes the same unit file" same linux-unit.unt windows-unit.unt

# A unit file from elsewhere: U03 and U09 of the Linux unit.
lcli store U09 HALL --port "$lpty" >/dev/null 2>&1
lcli upload -o two.unt --port "$lpty" >/dev/null 2>&1
wcli download two.unt --port $com >/dev/null 2>&1
w=$?
wcli upload -o windows-after.unt --port $com >/dev/null 2>&1
check "download (exit $w), then upload gives the file back" same two.unt windows-after.unt

# Faults: the same exit status and words as on Linux.
lcli info --port /dev/ttyNONE >/dev/null 2>linux-missing.txt
l=$?
wcli info --port COM9 2>&1 >/dev/null | unix_text >windows-missing.txt
w=$?
wcli info --port COM9 >/dev/null 2>&1
w=$?
check "a missing port: exit $w (Linux $l)" status_is "$w" "$l"
check "a missing port: the same message" same_but_port windows-missing.txt linux-missing.txt COM9 /dev/ttyNONE

wcli doctor --port $com 2>/dev/null | unix_text >windows-doctor.txt
w=$?
check "doctor: exit $w, a unit answers on $com" grep -q "a unit answers on $com" windows-doctor.txt
wcli doctor --port COM9 2>/dev/null | unix_text >windows-doctor-missing.txt
check "doctor names a missing port" grep -q "PROBLEM  COM9: exists" windows-doctor-missing.txt

# The editor holds the port: the tool is turned away.
lines_before=$(wc -l <windows.log)
wine "$win/tunsora-editor.exe" --port $com >editor.out 2>&1 &
editor=$!
pids="$pids $editor"
n=0
while [ "$(wc -l <windows.log)" -le "$lines_before" ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
sleep 4
check "the editor connects on $com" test "$(wc -l <windows.log)" -gt "$lines_before"
import -window root "$shot" 2>/dev/null
check "the editor paints (screenshot $(basename "$shot"))" test -s "$shot"
wcli info --port $com 2>windows-busy.txt >/dev/null
w=$?
check "a port in use: exit $w, 'in use by another program'" grep -q "in use by another program" windows-busy.txt
kill "$editor" 2>/dev/null
wait "$editor" 2>/dev/null

# tunsora-sim.exe without a port: a loopback TCP port, as in the editor's demo mode.
wine "$win/tunsora-sim.exe" >winsim.out 2>/dev/null &
pids="$pids $!"
n=0
while [ ! -s winsim.out ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
address=$(head -1 winsim.out | unix_text)
lcli info --port "$address" 2>/dev/null >tcp-info.txt
check "tunsora-sim.exe serves $address" grep -q '^version 4CHTUNSORA' tcp-info.txt

# The adapter vanishes in the middle of an upload: the link ends, no half file.
wcli download two.unt --no-backup --port COM6 >/dev/null 2>&1
before=$(wc -l <slow.log)
wcli upload -o cut.unt --port COM6 >/dev/null 2>cut.txt &
upload=$!
n=0
while [ "$(wc -l <slow.log)" -le $((before + 3)) ] && [ $n -lt 300 ]; do sleep 0.02; n=$((n + 1)); done
kill "$(cat slow.pid)"
wait "$upload"
w=$?
check "a unit gone mid-upload: exit $w, no file ($(tail -1 cut.txt | unix_text))" status_is "$w$(test -e cut.unt && echo kept)" 2

echo "End to end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
