#!/bin/bash
# The README's how-tos, run as a person runs them: every ```sh NAME block of README.md, in order, in
# ONE interactive bash with job control on a pseudo-terminal of its own (script(1)), in a folder
# laid out as the top of a tree after a build (build/bin is BIN_DIR, docs/ the tree's). The shell
# is typed at line by line, each line once the shell shows its prompt again (PS1, or PS2 inside a
# here-document or a group), so that nothing waits in the terminal while a command runs; what the
# terminal shows of a block, typed lines left out, is its NAME.out. A background job that reads
# the terminal stops there ("Stopped (tty input)") and fails the run; so does any command typed
# that fails (the shell's ERR trap), any job the shell reports ended otherwise than "Done" or
# "Terminated" (a crash, an exit status other than 0: "Segmentation fault", "Exit 1"), and any
# process a block started that is still running once the blocks have ended (the README ends every
# one by its id). The whole README is pasted twice into the same tree, one pass after the other,
# and every check holds in both. The machine root is the one the first block exports, inside that
# folder (not the one CTest names). The one change made to the README's text: devsim listens on a
# free port (port 0, read from its first line) instead of 9100, and that number replaces 9100 in
# the blocks after it. The device-name table is checked by opening every name it lists. Between
# the CUPS blocks the waits the README's text says in words are made here.
#   readme-howtos.sh BIN_DIR
# Every wait is bounded; every process it starts is ended on the way out.
set -u
bin=$(cd "${1:?usage: readme-howtos.sh BIN_DIR}" && pwd) || exit 1
top=$(cd "$(dirname "$0")/.." && pwd)
readme=$top/README.md

fail() {
    echo "readme-howtos: $*" >&2
    for f in "$work"/*.out "$work/typescript"; do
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

work=$(mktemp -d "${TMPDIR:-/tmp}/possuite-howtos-XXXXXX") || exit 1
runner=""
sid=""
# The processes of the shell's session (the shell, its jobs and what they started), by id.
session_pids() {
    [ -n "$sid" ] && ps -o pid= -s "$sid" 2>/dev/null | tr -d ' '
}
cleanup() {
    exec 3>&- 2>/dev/null
    local pids
    pids=$(session_pids)
    for p in $pids; do kill "$p" 2>/dev/null; done
    for p in $pids; do
        for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$p" 2>/dev/null
    done
    if [ -n "$runner" ]; then
        kill "$runner" 2>/dev/null
        wait "$runner" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
[ -x /usr/bin/ZXingReader ] || fail "/usr/bin/ZXingReader is missing (build.sh installs zxing-cpp-tools)"
command -v script >/dev/null || fail "script(1) is missing (util-linux's bsdutils)"

# Every block the README holds is run here.
here=(start-printer first-receipt second-service barcode-bitmap drawer imgraster unicode-adapter legacy-service
    line-display graphic-display micr-legacy micr-a port-relay journal installer copy-installer reg-acl coupon-helper
    cups-printer cups-services cups-daemon cups-job cups-stop stop-printer)
while read -r tag; do
    [[ " ${here[*]} " == *" $tag "* ]] || fail "README.md's \`\`\`sh $tag block is run by no test"
done < <(sed -n 's/^```sh \(.*\)$/\1/p' "$readme")

mkdir -p "$work/tree/build" "$work/blocks"
ln -s "$bin" "$work/tree/build/bin"
ln -s "$top/docs" "$work/tree/docs"

# ---- the shell: interactive, with job control, on a terminal of its own; its input a FIFO that
# this script types into. script(1) hands its command to $SHELL -c, and a shell other than bash (or
# none set: /bin/sh) keeps itself in between unless told to exec: bash must lead the session.
mkfifo "$work/tty.in" "$work/prompts" || fail "no FIFO"
# Every prompt the shell shows writes a line here (fd 9 of the shell); opened both ways, so that
# neither side waits for the other to open it.
exec 4<>"$work/prompts"
(cd "$work/tree" && exec env HISTFILE= TERM=dumb script -qfec "exec bash --norc --noprofile --noediting -i" /dev/null \
    <"$work/tty.in" >"$work/typescript" 2>&1) &
runner=$!
exec 3>"$work/tty.in"
q_work=$(printf '%q' "$work")
type_line() { printf '%s\n' "$1" >&3 || fail "the shell no longer reads"; }
# Everything runs under umask 000, so that whatever the suite creates without setting its mode shows
# as writable by group or others at the end.
type_line "stty -echo; unset HISTFILE; set +o history; set -o pipefail; umask 000; exec 9>$q_work/prompts"
type_line "trap 'echo \"howto-error \$howto_block line \$LINENO: \$BASH_COMMAND\" >>$q_work/status' ERR"
type_line "echo \$\$ >$q_work/shell.pid; PS1='\$(echo >&9)howtos\$ '; PS2='\$(echo >&9)howtos> '"
wait_for 30 "the interactive shell" test -s "$work/shell.pid"
sid=$(cat "$work/shell.pid")
[ "$(ps -o sid= -p "$sid" | tr -d ' ')" = "$sid" ] || fail "the shell leads no session of its own"

# type_wait LINE SECONDS: LINE typed once the shell shows its prompt again after the last line.
type_wait() {
    type_line "$1"
    read -r -t "$2" -u 4 || fail "the shell showed no prompt within $2 s after: $1"
}
# sync_prompts: every prompt shown so far is read (a line that ended in two prompts).
sync_prompts() {
    local token=howto-sync-$RANDOM$RANDOM line
    type_line "echo $token >&9"
    while read -r -t 60 -u 4 line; do [ "$line" = "$token" ] && { read -r -t 60 -u 4 || fail "no prompt after a sync"; return 0; }; done
    fail "the shell did not answer a sync"
}
sync_prompts

# terminal_since OFFSET: what the terminal showed from OFFSET on, prompts left out (the terminal does
# not echo what is typed, so a command's output starts right after the prompt it was typed at).
terminal_since() {
    tail -c "+$1" "$work/typescript" | tr -d '\r' | sed -E 's/^(howtos[$>] )+//' | grep -v '^$'
}

# ended_badly FILE: the jobs the shell reported ended otherwise than "Done" or "Terminated".
ended_badly() {
    grep -E '^\[[0-9]+\][-+ ] +[A-Z]' "$1" | grep -vE '^\[[0-9]+\][-+ ] +(Done|Terminated|Running|Stopped)( |$)'
}

port=""
# type_block NAME [SECONDS]: the block (9100 replaced by the printer's port once it is known) typed
# into the shell line by line, each line given two minutes unless SECONDS says otherwise: it must
# end with no failed command, no stopped job and no job that ended badly.
type_block() {
    local name=$1 limit=${2:-120} text stopped from line
    text=$(block "$name")
    [ -n "$text" ] || fail "README.md has no \`\`\`sh $name block"
    if [ "$name" = start-printer ]; then
        [[ $text == *"--listen 127.0.0.1:9100 "* ]] || fail "the start-printer block does not listen on 127.0.0.1:9100"
        text=${text/127.0.0.1:9100/127.0.0.1:0}
    fi
    [ -n "$port" ] && text=${text//9100/$port}
    printf '%s\n' "$text" >"$work/blocks/$name.sh"
    from=$(($(stat -c %s "$work/typescript") + 1))
    block_from=$from
    type_wait "howto_block=$name" 30
    while IFS= read -r line; do type_wait "$line" "$limit"; done <"$work/blocks/$name.sh"
    type_wait "echo \"howto-done $name \$(jobs -sp | tr '\n' ' ')\" >>$q_work/status" 30
    sync_prompts
    terminal_since "$from" >"$work/$name.out"
    ! grep "^howto-error $name " "$work/status" >&2 || fail "a command of the $name how-to failed"
    stopped=$(sed -n "s/^howto-done $name //p" "$work/status" | tail -n 1)
    [ -z "${stopped// /}" ] || fail "the $name how-to left stopped jobs (a background job read the terminal?): $stopped $(ps -o pid,stat,args -p "${stopped// /,}")"
    ! ended_badly "$work/$name.out" >&2 || fail "a job of the $name how-to (or one before it) ended badly"
}

# every_step_ok FILE: oposctl's step lines all say rc=0, and no event reports an error.
every_step_ok() {
    grep -q '^close rc=0 ext=0$' "$1" || fail "$1 has no closing step"
    ! grep -E ' rc=[^0]|rc=0[0-9]|hresult=|^event SOError' "$1" || fail "a step of $1 failed"
}

# run_pass N: the whole README pasted once more into the same shell and tree.
run_pass() {
    echo "readme-howtos: pass $1" >&2
    type_wait "umask 000" 30
    # ---- the printer: started by the shell as its job, on a free port.
    port=""
    type_block start-printer 30
    wait_for 30 "devsim to listen" sh -c "tail -c +$block_from $(printf %q "$work/typescript") | grep -q 'devsim QV-C47II listening on 127\.0\.0\.1:[0-9]'"
    port=$(terminal_since "$block_from" | sed -n 's/^devsim QV-C47II listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' | head -n 1)
    [ -n "$port" ] || fail "devsim named no port"
    type_wait "printf '%s\n' \"\$POSSUITE_ROOT\" >$q_work/shell-root" 30
    export POSSUITE_ROOT=$work/tree/build/try/machine
    [ "$(cat "$work/shell-root")" = "$POSSUITE_ROOT" ] || fail "start-printer set no machine root of its own: $(cat "$work/shell-root")"
    pages=$work/tree/build/try/pages
    try=$work/tree/build/try

    # ---- a first receipt
    type_block first-receipt
    every_step_ok "$work/first-receipt.out"
    wait_for 30 "the first receipt's page" test -s "$pages/page-0001.png"
    grep -q '^FS |' "$pages/commands.log" || fail "the first claim wrote no setting record"

    # ---- the second service's first receipt, on a devsim of its own that the block stops
    type_block second-service
    every_step_ok "$work/second-service.out"
    wait_for 30 "the second service's page" test -s "$try/pages-b/page-0001.png"
    grep -q '^GS V' "$try/pages-b/commands.log" || fail "the second service's receipt was not cut"

    # ---- barcodes and a bitmap: the QR code is read back from its page
    type_block barcode-bitmap
    every_step_ok "$work/barcode-bitmap.out"
    grep -qx 'Text: *"https://example.com/r/0001"' "$work/barcode-bitmap.out" ||
        fail "ZXingReader did not read the QR code back"
    wait_for 30 "the bitmap's page" test -s "$pages/page-0003.png"
    grep -q '^GS 8 L' "$pages/commands.log" || fail "the printer received no raster graphics"

    # ---- the cash drawer: open after the kick, closed after devsim closed it
    type_block drawer
    every_step_ok "$work/drawer.out"
    grep -qx 'wait-status status=1' "$work/drawer.out" || fail "no drawer-open status came"
    [ "$(grep '^get DrawerOpened' "$work/drawer.out" | tr '\n' ' ')" = "get DrawerOpened value=1 get DrawerOpened value=0 " ] ||
        fail "the drawer was not open, then closed"

    # ---- imgraster's commands, sent to the printer as they are
    type_block imgraster
    grep -qx '384 x 120 pixels, printed 384 x 120 dots, 1 blocks' "$work/imgraster.out" || fail "imgraster said something else"
    wait_for 30 "the picture's page" test -s "$pages/page-0004.png"

    # ---- the Unicode adapter in front of the first service, on the first printer
    type_block unicode-adapter
    every_step_ok "$work/unicode-adapter.out"
    grep -qx 'get CharacterSet value=997' "$work/unicode-adapter.out" || fail "the adapter's CharacterSet is not 997"
    wait_for 30 "the adapter's page" test -s "$pages/page-0005.png"
    grep -q '^ESC t 13' "$pages/commands.log" || fail "the adapter sent no code page 858 for the euro sign"

    # ---- the legacy service on its own devsim
    type_block legacy-service
    every_step_ok "$work/legacy-service.out"
    wait_for 30 "the legacy service's page" test -s "$try/pages-l/page-0001.png"
    grep -q 'TOTAL 12.34' "$try/pages-l/commands.log" || fail "the legacy service's text did not reach the printer"

    # ---- the line display: its two rows on devsim's display
    type_block line-display
    every_step_ok "$work/line-display.out"
    grep -qF 'DISPLAY "HELLO DISPLAY       " "TOTAL 12.34         "' "$try/display/commands.log" ||
        fail "the line display's rows did not reach the display"
    wait_for 30 "devsim's picture of the display" test -s "$try/display/display.png"

    # ---- the graphic display: the QR code read back from devsim's picture of it
    type_block graphic-display
    every_step_ok "$work/graphic-display.out"
    grep -qx 'Text: *"THANK-YOU"' "$work/graphic-display.out" || fail "ZXingReader did not read the display's QR code back"

    # ---- both MICR services: a cheque's fields from its magnetic line
    type_block micr-legacy
    every_step_ok "$work/micr-legacy.out"
    for line in 'event SOData status=0' 'get AccountNumber value="40891573"'; do
        grep -qF "$line" "$work/micr-legacy.out" || fail "the legacy MICR read lacks: $line"
    done
    grep -q '^devsim micr check taken' "$try/micr-l.out" || fail "the legacy MICR's check was not taken"
    type_block micr-a
    every_step_ok "$work/micr-a.out"
    for line in 'event SOData status=0' 'get AccountNumber value="4089157302"' 'get TransitNumber value="907150448"' \
        'get Amount value="0000012345"'; do
        grep -qF "$line" "$work/micr-a.out" || fail "the MICR read of service A lacks: $line"
    done
    grep -q '^devsim micr check taken' "$try/micr-a.out" || fail "service A's MICR check was not taken"

    # ---- the port relay on devsim's pseudo-terminal
    type_block port-relay
    for line in 'open rc=0' 'close rc=0'; do
        grep -q "^$line" "$work/port-relay.out" || fail "portrelay_client did not say $line"
    done
    grep -q '^complete 0 ' "$work/port-relay.out" || fail "the relay's output did not complete"
    wait_for 30 "the relay's page" test -s "$try/relay/page-0001.png"
    grep -q 'Through the relay' "$try/relay/commands.log" || fail "the relay's text did not reach the printer"

    # ---- the device-name table: every name opens; the names the README gives as not served do not.
    unserved="RC-80T RC-58M"
    names=$(awk '/^#### The first service/ { on = 1; next } on && /^#/ { exit } on && /^\| [^-]/' "$readme" |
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
        grep -q '^open rc=104 (OPOS_E_NOSERVICE) ext=0 openresult=306 (OPOS_OR_FAILEDOPEN) reason=".*names no printer model' "$work/open.out" ||
            fail "$n: $(cat "$work/open.out")"
    done

    # ---- what the suite created before the CUPS blocks (the machine root, devsim's output folder; not
    # the folders the blocks make under the usual umask) is writable by its owner alone, whatever the umask.
    loose=$(find "$try/machine" "$pages" -mindepth 1 \
        ! -type l ! -type s \( -perm -g+w -o -perm -o+w \) -printf '%m %p\n' 2>&1)
    [ -z "$loose" ] || fail "writable by group or others under umask 000:
    $loose"

    # ---- the blocks from here on make folders of their own in the machine root, and cupsd refuses
    # configuration files that others may write: they run under the usual umask.
    type_wait "umask 022" 30

    # ---- the journal: a receipt captured by devsim, listed and drawn, and the viewer pictured
    type_block journal
    receipt=$(cut -f5 "$try/journal-list.txt" | tail -n 1)
    [ -s "$receipt" ] || fail "ejtool listed no captured receipt: $(cat "$try/journal-list.txt")"
    grep -q 'Coffee 2.50' "$receipt" || fail "the captured receipt is not the one printed"
    grep -q '^picture: .*/ejtool\.bmp$' "$work/journal.out" || fail "ejtool render drew no picture"
    ls "$try/journal-shots/"*.png >/dev/null 2>&1 || fail "JournalViewer took no picture"
    # The viewer started after ejtool render leaves what it drew alone.
    text=$(sed -n 's/^text: //p' "$work/journal.out")
    [ -n "$text" ] && iconv -f UTF-16 -t UTF-8 "$text" | grep -q 'Coffee 2\.50' ||
        fail "ejtool render's text is gone once the viewer ran: ${text:-no text: line}"

    # ---- driver packages installed by ZRW6 and DriverCopyInstaller, made with posres
    type_block installer
    grep -qx 'a driver file' "$work/installer.out" || fail "ZRW6 installed no driver file"
    type_block copy-installer
    grep -qx 'the QV-C47II driver' "$work/copy-installer.out" || fail "DriverCopyInstaller installed no model description"
    for line in 'PrnWatchPack: [/s]' 'DriverPack: [/eZRWCopy'; do
        grep -qF "$line" "$work/copy-installer.out" || fail "the Setups' log lacks: $line"
    done

    # ---- the registry-permission helper through callexport: the category's key and its logical devices
    # granted to the users group, a key of its own created and granted, a key outside its roots refused
    type_block reg-acl
    [ "$(grep -c '^SetRegKeySecurity returned 0$' "$work/reg-acl.out")" -eq 2 ] || fail "SetRegKeySecurity did not answer 0 twice"
    for line in 'SetRegKeySecurity returned 5' 'exit status 5' 'HKEY_LOCAL_MACHINE\SOFTWARE\TALVO\CouponPrint'; do
        grep -qxF "$line" "$work/reg-acl.out" || fail "the reg-acl how-to lacks: $line"
    done
    users=${POSSUITE_USERS_GROUP:-users}
    granted=$(grep -A1 -xF -e '[HKEY_LOCAL_MACHINE\SOFTWARE\OLEforRetail\ServiceOPOS\POSPrinter]' \
        -e '[HKEY_LOCAL_MACHINE\SOFTWARE\OLEforRetail\ServiceOPOS\POSPrinter\C47II]' \
        -e '[HKEY_LOCAL_MACHINE\SOFTWARE\TALVO\CouponPrint]' "$work/reg-acl.out" | grep -c "^;@grant=group:$users:0x")
    [ "$granted" -eq 3 ] || fail "the category, its device C47II and CouponPrint are not all granted to $users: $(cat "$work/reg-acl.out")"
    ! grep -qF 'CurrentControlSet]' "$work/reg-acl.out" || fail "a key outside the helper's roots was granted"

    # ---- the coupon helper through callexport: the port's coupon values found, deleted, gone
    type_block coupon-helper
    expected='10
QVCPIL_HLKServiceExistCheck returned 1060
exit status 36
QVCPIL_HLKCouponFuncCheck returned 1
exit status 1
QVCPIL_HLKCouponFuncDelete returned 1
exit status 1
QVCPIL_HLKCouponFuncCheck returned 0'
    [ "$(head -n 8 "$work/coupon-helper.out")" = "$expected" ] || fail "the coupon helper answered otherwise: $(cat "$work/coupon-helper.out")"
    table=$POSSUITE_ROOT/ProgramData/TALVO/LinkHubService/PortTable.ini
    ! grep -q 'PortConnector' "$table" || fail "coupon values are left: $(cat "$table")"
    grep -qx 'Custom.Retries=dword:0000000a' "$table" || fail "the port's own value went with the coupon values: $(cat "$table")"

    # ---- a CUPS queue on the port monitor, each block followed by the wait the README describes.
    cupsd=/usr/sbin/cupsd
    [ -x "$cupsd" ] && [ -x /usr/lib/cups/daemon/cups-exec ] || fail "cupsd is missing (build.sh installs cups-daemon)"
    type_block cups-printer
    wait_for 30 "devsim pty" grep -q "^devsim pty " "$try/cups/devsim.out"
    type_block cups-services
    wait_for 30 "spoolhost ready" grep -q "^spoolhost ready, 1 monitor" "$try/cups/spoolhost.out"
    type_block cups-daemon
    export CUPS_SERVER=$try/cups/cups.sock
    wait_for 60 "the scheduler" sh -c 'lpstat -r | grep -qx "scheduler is running"'
    type_block cups-job
    wait_for 120 "the job to complete" sh -c 'lpstat -W completed -o Receipt | grep -q ^Receipt-'
    wait_for 30 "the receipt's page" test -s "$try/cups/out/page-0001.png"
    grep -q 'Receipt 0001' "$try/cups/out/commands.log" ||
        fail "the CUPS job did not reach the printer: $(cat "$try/cups/out/commands.log")"
    type_block cups-stop

    # ---- the end
    type_block stop-printer
}

run_pass 1
run_pass 2

# ---- the end: the last block stopped the first printer; every job the shell started has ended
# well, and nothing the blocks started runs on.
from=$(($(stat -c %s "$work/typescript") + 1))
type_wait "wait" 60
sync_prompts
terminal_since "$from" >"$work/end.out"
! ended_badly "$work/end.out" >&2 || fail "a job of the last how-tos ended badly"
type_line "exit"
exec 3>&-
wait_for 30 "the shell to end" sh -c "! ps -o stat= -p $runner | grep -qv Z"
# A process the blocks stopped may take a moment to go; one that stays was never ended.
session_empty() { [ -z "$(session_pids)" ]; }
for _ in $(seq 100); do session_empty && break; sleep 0.1; done
session_empty || fail "the how-tos left processes running: $(ps -o pid,args -s "$sid")"
echo "readme-howtos: every how-to ran as written"
