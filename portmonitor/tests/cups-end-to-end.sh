#!/bin/bash
# A receipt printed through CUPS on a portmonitor:/ queue: a private cupsd (never the system's),
# the spooler service with the port monitor, the CUPS backend, and devsim on a pseudo-terminal as
# the Bluetooth printer behind COM7.
#   cups-end-to-end.sh BIN_DIR
# Runs in the machine root POSSUITE_ROOT names. Every wait is bounded; every process it starts is
# ended on the way out.
set -u
bin=${1:?usage: cups-end-to-end.sh BIN_DIR}
: "${POSSUITE_ROOT:?POSSUITE_ROOT must name the machine root of the test}"

. "$(dirname "$0")/end-to-end-lib.sh"
work=$(mktemp -d /tmp/possuite-cups-XXXXXX) || exit 1
pids=()
script_name=cups-end-to-end
logs=("$work/spoolhost.err" "$work/devsim.out" "$work/logservice.out")
trap end_processes EXIT
need_cups_tools

# ---- the printer
mkdir -p "$work/out"
"$bin/devsim" --model RC80T --listen 127.0.0.1:0 --out "$work/out" --pty >"$work/devsim.out" 2>&1 &
devsim=$!
pids+=($devsim)
wait_for 30 "devsim to open its pseudo-terminal" grep -q '^devsim pty ' "$work/devsim.out"
pty=$(sed -n 's/^devsim pty //p' "$work/devsim.out")

# ---- the machine: the monitor, COM7 on the printer's terminal
reg=$bin/reg
"$reg" add 'HKLM\SYSTEM\CurrentControlSet\Control\Print\Monitors\TALVO QV Port Monitor' /v Driver /t REG_SZ /d DriverPortMonitor.dll >/dev/null ||
    fail "cannot register the monitor"
"$reg" add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v "$pty" /t REG_SZ /d COM7 >/dev/null || fail "cannot map COM7"

# ---- the driver's log service, which the monitor logs to
"$bin/DriverLogService" >"$work/logservice.out" 2>&1 &
pids+=($!)
wait_for 30 "the log service to serve" grep -q '^DriverLogService ready' "$work/logservice.out"

# ---- the spooler service, a client of the private cupsd started below
export CUPS_SERVER=$work/cups.sock
POSSUITE_TRACE=1 "$bin/spoolhost" >"$work/spoolhost.out" 2>"$work/spoolhost.err" &
pids+=($!)
wait_for 30 "spoolhost to serve" grep -q '^spoolhost ready, 1 monitor' "$work/spoolhost.out"
"$bin/spoolhost" --xcv AddPort QVBTH001 || fail "AddPort QVBTH001 failed"
"$reg" add 'HKLM\SYSTEM\CurrentControlSet\Control\Print\Monitors\TALVO QV Port Monitor\Ports\QVBTH001' /v SL /t REG_SZ /d COM7: /f >/dev/null ||
    fail "cannot set the port's SL"
"$bin/spoolhost" --ports | grep -qx QVBTH001 || fail "spoolhost --ports does not list QVBTH001"

# ---- the private cupsd
private_cupsd_config "$bin"
start_private_cupsd

# ---- the queue and the job
/usr/sbin/lpadmin -p Q -E -v portmonitor:/QVBTH001 || fail "lpadmin could not make the queue"
printf '\033@Receipt 0001\nTotal 12.00\n\n\n\035V\102\003' >"$work/receipt.bin"
/usr/bin/lp -d Q -o raw "$work/receipt.bin" >"$work/lp.out" || fail "lp refused the job"
job=$(sed -n 's/^request id is \(Q-[0-9]*\).*/\1/p' "$work/lp.out")
[ -n "$job" ] || fail "lp printed no request id: $(cat "$work/lp.out")"
wait_for "${POSSUITE_JOB_WAIT:-120}" "job $job to complete" sh -c "/usr/bin/lpstat -W completed -o Q | grep -q '^$job '"

# ---- what arrived
log=$work/out/commands.log
wait_for 30 "the printer to log the job" grep -q 'GS ( H' "$log"
grep -q 'ESC = 01' "$log" || fail "commands.log has no ESC = 01"
grep -q 'GS ( H 06 00 30 30 20 20 20 21' "$log" || fail "commands.log has no process id for job 1: $(cat "$log")"
wait_for 30 "a page" sh -c "ls '$work/out' | grep -q '^page-0001.png$'"
wait_for 30 "the log service to get the confirmation" \
    grep -q '^SPL Info,:0,,QVPM::SendReceiveProcessID PID has been returned.$' "$work/logservice.out"
POSSUITE_ROOT=$POSSUITE_ROOT "$bin/cups/portmonitor" | grep -qx 'direct portmonitor:/QVBTH001 "TALVO QV Port Monitor" "QVBTH001"' ||
    fail "the bare backend does not list QVBTH001"

# ---- a job once the printer's terminal has gone: COM7 is still mapped, so the reason says that
# its device file is missing, not that COM7 is to be mapped. A terminal's number is soon given to
# another program's terminal, so COM7 is mapped anew to a device file that is surely not there.
kill "$devsim"
wait "$devsim" 2>/dev/null
gone=/dev/possuite-gone-tty-$$
"$reg" delete 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v "$pty" >/dev/null || fail "cannot unmap $pty"
"$reg" add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v "$gone" /t REG_SZ /d COM7 >/dev/null || fail "cannot map COM7 to $gone"
pty=$gone
/usr/bin/lp -d Q -o raw "$work/receipt.bin" >"$work/lp2.out" || fail "lp refused the second job"
# The backend's ERROR line is the scheduler's error entry ("E [...] [Job 2] ...").
wait_for 60 "the second job's reason in the scheduler's log" grep -q '^E .*SERIALCOMM maps to' "$work/log/error_log"
grep '^E ' "$work/log/error_log" | grep -q "maps to $pty; that device file is not there" ||
    fail "the reason does not say that $pty has gone: $(grep '^E ' "$work/log/error_log")"
! grep '^E ' "$work/log/error_log" | grep -q 'Map COM7' || fail "the reason advises mapping COM7, which is mapped"
echo "cups-end-to-end: $job printed; a job after the printer went says so"
