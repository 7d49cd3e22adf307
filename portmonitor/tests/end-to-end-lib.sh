# What the port monitor's CUPS scripts share, sourced by each: the failure report, the bounded
# wait, the CUPS tools check, ending the processes started, and the private cupsd (never the
# system's). The script sets `script_name` (its name in messages), `logs` (the files its failure report
# shows) and `work`; `pids` collects the processes to end.

fail() {
    echo "$script_name: $*" >&2
    local pattern f
    for pattern in "${logs[@]}"; do
        for f in $pattern; do   # a pattern names the files there are by now
            [ -f "$f" ] && { echo "---- $f" >&2; tail -n 25 "$f" >&2; }
        done
    done
    [ -f "$work/log/error_log" ] && { echo "---- cupsd" >&2; grep -E '\[Job|^E ' "$work/log/error_log" | tail -n 30 >&2; }
    exit 1
}

# wait_for SECONDS WHAT COMMAND...: looks at COMMAND every 0.1 s.
wait_for() {
    local limit=$(( $1 * 10 )) what=$2 i=0
    shift 2
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -ge "$limit" ] && fail "gave up after ${limit} looks: $what"
        sleep 0.1
    done
}

need_cups_tools() {
    for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/bin/lp /usr/bin/lpstat /usr/lib/cups/daemon/cups-exec; do
        [ -x "$tool" ] || fail "$tool is missing (build.sh installs cups-daemon and cups-client)"
    done
}

# Ends every process in pids (5 s each, then killed) and removes the work folder.
end_processes() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$p" 2>/dev/null
        wait "$p" 2>/dev/null
    done
    rm -rf "$work"
}

# The private cupsd's folders and configuration in $work, with the monitor's backend from BIN.
# CUPS_SERVER names its socket from here on.
private_cupsd_config() {
    local bin=$1
    mkdir -p "$work/serverbin/backend" "$work/serverbin/daemon" "$work/spool/tmp" "$work/state" "$work/cache" "$work/log"
    install -m 0700 "$bin/cups/portmonitor" "$work/serverbin/backend/portmonitor"
    ln -s /usr/lib/cups/daemon/cups-exec "$work/serverbin/daemon/cups-exec"
    chmod 0755 "$work"
    cat >"$work/cupsd.conf" <<CONF
Listen $work/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
LogLevel debug
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    cat >"$work/cups-files.conf" <<CONF
ServerRoot $work
ServerBin $work/serverbin
DataDir /usr/share/cups
RequestRoot $work/spool
TempDir $work/spool/tmp
StateDir $work/state
CacheDir $work/cache
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
PassEnv POSSUITE_ROOT
CONF
    export CUPS_SERVER=$work/cups.sock
}

# Starts the private cupsd and waits until it answers (lpstat -r succeeds either way; only its
# text tells that the scheduler answers).
start_private_cupsd() {
    /usr/sbin/cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/cupsd.out" 2>&1 &
    pids+=($!)
    wait_for 60 "cupsd to answer on $CUPS_SERVER" sh -c '/usr/bin/lpstat -r | grep -qx "scheduler is running"'
}
