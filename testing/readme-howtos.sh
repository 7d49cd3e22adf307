#!/bin/bash
# The README's how-tos, run as the README writes them: every ```sh NAME block of README.md, in a
# folder laid out as the top of a tree after a build (build/bin is BIN_DIR, docs/ the tree's), in
# one shell, as a reader runs them one after another; the machine root is the one the first block
# exports, inside that folder (not the one CTest names). The one change made to the README's text:
# devsim listens on a free port (port 0, read from its first line) instead of 9100, and that number
# replaces 9100 in the blocks after it. The device-name table is checked by opening every name it
# lists. The CUPS blocks run in one shell of their own, with the waits the README's text between
# them says in words; the programs they start are ended on the way out.
#   readme-howtos.sh BIN_DIR
# Every wait is bounded; every process it starts is ended on the way out.
set -u
bin=$(cd "${1:?usage: readme-howtos.sh BIN_DIR}" && pwd) || exit 1
top=$(cd "$(dirname "$0")/.." && pwd)
readme=$top/README.md

fail() {
    echo "readme-howtos: $*" >&2
    for f in "$work"/*.out; do
        [ -f "$f" ] && { echo "---- $f" >&2; tail -n 30 "$f" >&2; }
    done
    exit 1
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s.
wait_for() {
    local limit=$(($1 * 10)) what=$2 i=0
    shift 2
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -ge "$limit" ] && fail "gave up after ${limit} looks: $what"
        sleep 0.1
    done
}

# block NAME: the lines of the README's ```sh NAME block.
block() {
    awk -v tag="$1" '$0 == "```sh " tag { on = 1; next } on && $0 == "```" { exit } on { print }' "$readme"
}

# run NAME: the block with the printer's port, in a shell that stops at the first failing command,
# for at most two minutes.
run() {
    local text
    text=$(block "$1")
    [ -n "$text" ] || fail "README.md has no \`\`\`sh $1 block"
    text=${text//9100/$port}
    (cd "$work/tree" && timeout 120 bash -e -o pipefail -c "$text") >"$work/$1.out" 2>&1 ||
        fail "the $1 how-to failed"
}

# every_step_ok FILE: oposctl's step lines all say rc=0, and no event reports an error.
every_step_ok() {
    grep -q '^close rc=0 ext=0$' "$1" || fail "$1 has no closing step"
    ! grep -E ' rc=[^0]|rc=0[0-9]|hresult=|^event SOError' "$1" || fail "a step of $1 failed"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/possuite-howtos-XXXXXX") || exit 1
sim=""
cleanup() {
    local pids=()
    [ -n "$sim" ] && pids+=("$sim")
    [ -s "$work/cups.pids" ] && mapfile -t -O "${#pids[@]}" pids <"$work/cups.pids"
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$p" 2>/dev/null
    done
    [ -n "$sim" ] && wait "$sim" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
[ -x /usr/bin/ZXingReader ] || fail "/usr/bin/ZXingReader is missing (build.sh installs zxing-cpp-tools)"

# Every block the README holds is run here or named as run elsewhere.
here=(start-printer first-receipt second-service barcode-bitmap drawer imgraster cups-printer cups-services cups-daemon cups-job)
while read -r tag; do
    [[ " ${here[*]} " == *" $tag "* ]] || fail "README.md's \`\`\`sh $tag block is run by no test"
done < <(sed -n 's/^```sh \(.*\)$/\1/p' "$readme")

# Everything runs under umask 000, so that whatever the suite creates without setting its mode shows
# as writable by group or others at the end.
umask 000
mkdir -p "$work/tree/build"
ln -s "$bin" "$work/tree/build/bin"
ln -s "$top/docs" "$work/tree/docs"

# ---- the printer: started in this shell, so that it is its job and its machine root is ours.
start=$(block start-printer)
[[ $start == *"--listen 127.0.0.1:9100 "* ]] || fail "the start-printer block does not listen on 127.0.0.1:9100"
cd "$work/tree" || fail "no tree"
eval "${start/127.0.0.1:9100/127.0.0.1:0}" >"$work/devsim.out" 2>&1
sim=$!
cd "$work" || fail "no work folder"
[[ ${POSSUITE_ROOT:-} == "$work/tree/build/try/machine" ]] || fail "start-printer set no machine root of its own"
wait_for 30 "devsim to listen" grep -q '^devsim QV-C47II listening on 127\.0\.0\.1:[0-9]' "$work/devsim.out"
port=$(sed -n 's/^devsim QV-C47II listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/devsim.out")
[ -n "$port" ] || fail "devsim named no port"
pages=$work/tree/build/try/pages

# ---- a first receipt
run first-receipt
every_step_ok "$work/first-receipt.out"
wait_for 30 "the first receipt's page" test -s "$pages/page-0001.png"
grep -q '^FS |' "$pages/commands.log" || fail "the first claim wrote no setting record"

# ---- the second service's first receipt, on a devsim of its own that the block stops
run second-service
every_step_ok "$work/second-service.out"
test -s "$work/tree/build/try/pages-b/page-0001.png" || fail "the second service's receipt has no page"
grep -q '^GS V' "$work/tree/build/try/pages-b/commands.log" || fail "the second service's receipt was not cut"

# ---- barcodes and a bitmap: the QR code is read back from its page
run barcode-bitmap
every_step_ok "$work/barcode-bitmap.out"
grep -qx 'Text: *"https://example.com/r/0001"' "$work/barcode-bitmap.out" ||
    fail "ZXingReader did not read the QR code back"
wait_for 30 "the bitmap's page" test -s "$pages/page-0003.png"
grep -q '^GS 8 L' "$pages/commands.log" || fail "the printer received no raster graphics"

# ---- the cash drawer: open after the kick, closed after devsim closed it
run drawer
every_step_ok "$work/drawer.out"
grep -qx 'wait-status status=1' "$work/drawer.out" || fail "no drawer-open status came"
[ "$(grep '^get DrawerOpened' "$work/drawer.out" | tr '\n' ' ')" = "get DrawerOpened value=1 get DrawerOpened value=0 " ] ||
    fail "the drawer was not open, then closed"

# ---- imgraster's commands, sent to the printer as they are
run imgraster
grep -qx '384 x 120 pixels, printed 384 x 120 dots, 1 blocks' "$work/imgraster.out" || fail "imgraster said something else"
wait_for 30 "the picture's page" test -s "$pages/page-0004.png"

# ---- the device-name table: every name opens; the names the README gives as not served do not.
unserved="RC-80T RC-58M QV-Y3111"
names=$(awk '/^### The device names the printer service serves/ { on = 1; next } on && /^#/ { exit } on && /^\| [^-]/' "$readme" |
    grep -o '`[^`]*`' | tr -d '`')
[[ " ${names//$'\n'/ } " == *" QV-C47II "* ]] || fail "the device-name table does not list QV-C47II: $names"
{
    echo 'Windows Registry Editor Version 5.00'
    for n in $names $unserved; do
        printf '\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\N%s]\n' "$n"
        printf '@="SOTALVO.POSPrinter.140"\n"DeviceName"="%s"\n"Port"="TCP:127.0.0.1:%s"\n' "$n" "$port"
        printf '"InternalVersion"=dword:001e8480\n'
    done
} >"$work/names.reg"
"$bin/reg" import "$work/names.reg" >"$work/names.out" 2>&1 || fail "cannot import the device names"
for n in $names; do
    "$bin/oposctl" POSPrinter "N$n" close >"$work/open.out" 2>&1 || fail "$n: oposctl failed: $(cat "$work/open.out")"
    grep -qx 'open rc=0 ext=0 openresult=0' "$work/open.out" || fail "$n does not open: $(cat "$work/open.out")"
done
for n in $unserved; do
    status=0
    "$bin/oposctl" POSPrinter "N$n" close >"$work/open.out" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "$n: oposctl ended with $status, not 1 (not opened): $(cat "$work/open.out")"
    grep -qx 'open rc=104 (OPOS_E_NOSERVICE) ext=0 openresult=306 (OPOS_OR_FAILEDOPEN)' "$work/open.out" ||
        fail "$n: $(cat "$work/open.out")"
done

# ---- a CUPS queue on the port monitor: the four blocks in one shell (they share its variables and
# jobs), each followed by the wait the README describes; the shell's jobs are written down for the
# way out whatever happens.
for b in cups-printer cups-services cups-daemon cups-job; do
    [ -n "$(block "$b")" ] || fail "README.md has no \`\`\`sh $b block"
done
cupsd=/usr/sbin/cupsd
[ -x "$cupsd" ] && [ -x /usr/lib/cups/daemon/cups-exec ] || fail "cupsd is missing (build.sh installs cups-daemon)"
# until_seen SECONDS WHAT COMMAND...: the README's "when ... shows ...", bounded.
cat >"$work/cups.sh" <<'SCRIPT'
trap 'jobs -p >"$HOWTO_WORK/cups.pids"' EXIT
until_seen() {
    local limit=$(($1 * 10)) what=$2 i=0
    shift 2
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -ge "$limit" ] && { echo "gave up waiting for $what" >&2; exit 1; }
        sleep 0.1
    done
}
SCRIPT
{
    block cups-printer
    echo 'until_seen 30 "devsim pty" grep -q "^devsim pty " build/try/cups/devsim.out'
    block cups-services
    echo 'until_seen 30 "spoolhost ready" grep -q "^spoolhost ready, 1 monitor" "$w/spoolhost.out"'
    block cups-daemon
    echo 'until_seen 60 "the scheduler" sh -c "lpstat -r | grep -qx \"scheduler is running\""'
    block cups-job
    echo 'until_seen 120 "the job to complete" sh -c "lpstat -W completed -o Receipt | grep -q ^Receipt-"'
    echo 'until_seen 30 "the receipt'"'"'s page" test -s build/try/cups/out/page-0001.png'
} >>"$work/cups.sh"
# cupsd refuses configuration files that others may write, so these run under the usual umask.
(umask 022 && cd "$work/tree" && HOWTO_WORK=$work timeout 240 bash -e -o pipefail "$work/cups.sh") >"$work/cups.out" 2>&1 ||
    fail "the CUPS how-to failed"
grep -q 'Receipt 0001' "$work/tree/build/try/cups/out/commands.log" ||
    fail "the CUPS job did not reach the printer: $(cat "$work/tree/build/try/cups/out/commands.log")"
# ---- what the suite created before the CUPS blocks (the machine root, devsim's output folder; not
# the folders the blocks' shell made) is writable by its owner alone, whatever the umask.
loose=$(find "$work/tree/build/try/machine" "$pages" -mindepth 1 \
    ! -type l ! -type s \( -perm -g+w -o -perm -o+w \) -printf '%m %p\n' 2>&1)
[ -z "$loose" ] || fail "writable by group or others under umask 000:
$loose"
echo "readme-howtos: every how-to ran as written"
