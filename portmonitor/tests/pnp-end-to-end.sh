#!/bin/bash
# Plug and play through CUPS: devsim plugged as a USB printer gets a port of the monitor and a
# CUPS queue made from the driver package, a receipt prints through it, a replug makes nothing
# new, another printer takes over the port of an unplugged one or gets its own, a vendor-class
# device prints the vendor way, and without "Enable PnP Install 6" nothing is made.
#   pnp-end-to-end.sh BIN_DIR
# Runs in the machine root POSSUITE_ROOT names. Every wait is bounded; every process it starts is
# ended on the way out.
set -u
bin=${1:?usage: pnp-end-to-end.sh BIN_DIR}
: "${POSSUITE_ROOT:?POSSUITE_ROOT must name the machine root of the test}"
export LANG=C
unset LC_ALL LC_CTYPE

# The suite's USB identity (posshared/UsbIdentity.h).
vid=2F9A
printer_pid=0E20
vendor_pid=0F01
vendor_class='{6B4C2E11-93A7-4F0D-B8E5-1C7A2D904F36}'
usbprint_class='{28d78fad-5a12-11d1-ae5b-0000f803a8c2}'
monitor_key='HKLM\SYSTEM\CurrentControlSet\Control\Print\Monitors\TALVO QV Port Monitor'
driver='TALVO QV-C47II Receipt'

. "$(dirname "$0")/end-to-end-lib.sh"
# count_at_least N PATTERN FILE
count_at_least() { [ "$(grep -cF -- "$2" "$3")" -ge "$1" ]; }

work=$(mktemp -d /tmp/possuite-pnp-XXXXXX) || exit 1
pids=()
script_name=pnp-end-to-end
logs=("$work/spoolhost.err" "$work/devsim-*.out" "$work/logservice.out")
cleanup() {
    exec 4>&- 5>&- 6>&- 7>&- 2>/dev/null
    end_processes
}
trap cleanup EXIT
need_cups_tools

reg=$bin/reg
# ---- the machine: the monitor with plug and play on, the QV-C47II package and its driver
"$reg" add "$monitor_key" /v Driver /t REG_SZ /d DriverPortMonitor.dll >/dev/null || fail "cannot register the monitor"
"$reg" add "$monitor_key" /v 'Enable PnP Install 6' /t REG_DWORD /d 1 >/dev/null || fail "cannot switch plug and play on"
setup="$POSSUITE_ROOT/ProgramFilesX86/TALVO/TALVO Zone Raster Writer 6/DriverPack/Setup"
mkdir -p "$setup" "$work/driver"
cat >"$setup/KQ6QVC47.ini" <<INI
[QVPTR_MAIN]
DeviceName=QV-C47II
DeviceID=7
DriverNames=$driver
ViewDriverNames=QV-C47II Receipt
[DRV_PRINTER_SPEC]
PrinterSpec=<xmlroot/>
INI
printf '[DefaultForm]\nFormName=Roll Paper 80 x 297 mm\n' >"$work/driver/KQ6PII80.INI"
# The driver's default feature keywords (name, zero, value, zero, line feed): the font entry.
features=$(printf 'device_printer_FontInformation\0I0\0\n' | od -An -tx1 | tr -d ' \n')
drivers='HKLM\SYSTEM\CurrentControlSet\Control\Print\Environments\Windows x64\Drivers'
"$reg" add "$drivers\\$driver" /v Version /t REG_DWORD /d 3 >/dev/null &&
    "$reg" add "$drivers\\$driver" /v 'Dependent Files' /t REG_MULTI_SZ /d "$work/driver/KQ6PII80.INI" >/dev/null &&
    "$reg" add "$drivers\\$driver" /v 'Paper Names' /t REG_MULTI_SZ /d 'Roll Paper 80 x 297 mm' >/dev/null &&
    "$reg" add "$drivers\\$driver" /v Papers /t REG_BINARY /d 0101 >/dev/null &&
    "$reg" add "$drivers\\$driver\\PrinterDriverData" /v FeatureKeyword /t REG_BINARY /d "$features" >/dev/null ||
    fail "cannot install the driver"

# ---- the private cupsd
private_cupsd_config "$bin"
start_private_cupsd

# ---- the driver's log service and the spooler service
log=$work/logservice.out
"$bin/DriverLogService" >"$log" 2>&1 &
pids+=($!)
wait_for 30 "the log service to serve" grep -q '^DriverLogService ready' "$log"
"$bin/spoolhost" >"$work/spoolhost.out" 2>"$work/spoolhost.err" &
pids+=($!)
wait_for 30 "spoolhost to serve" grep -q '^spoolhost ready, 1 monitor' "$work/spoolhost.out"

# plug NAME FD KIND SERIAL PRODUCT [CLASS]: devsim as a USB device, its input on descriptor FD.
plug() {
    local name=$1 fd=$2 kind=$3 serial=$4 product=$5 class=${6:-}
    mkdir -p "$work/out-$name"
    mkfifo "$work/in-$name"
    local args=(--model QV-C47II --listen 127.0.0.1:0 --out "$work/out-$name" --usb "$kind" --usb-serial "$serial"
                --usb-vendor "$vid" --usb-product "$product")
    [ -n "$class" ] && args+=(--usb-class "$class")
    "$bin/devsim" "${args[@]}" <"$work/in-$name" >"$work/devsim-$name.out" 2>&1 &
    pids+=($!)
    eval "exec $fd>\"\$work/in-\$name\""
    wait_for 30 "devsim $name to plug itself" grep -q '^devsim usb plugged ' "$work/devsim-$name.out"
}
path_of() { sed -n 's/^devsim usb plugged //p' "$work/devsim-$1.out" | head -n 1; }
# handled PATH N: the monitor's worker has ended its handling of PATH N times.
handled() { wait_for 20 "the handling of $1 (#$2)" count_at_least "$2" "<-,:0,,QVPM::UpdatePnPDeviceThread,$1" "$log"; }
port_value() { "$reg" query "$monitor_key\\Ports\\$1" /v "$2" 2>/dev/null | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
ports() { "$bin/spoolhost" --ports | grep '^QVUSB' | sort | tr '\n' ' '; }

# ---- the first printer
plug first 4 printer AB12CD "$printer_pid"
first=$(path_of first)
[ "$first" = "\\\\?\\USB#VID_${vid}&PID_${printer_pid}#AB12CD#${usbprint_class}" ] || fail "devsim plugged $first"
wait_for 10 "QVUSB001 to be listed" sh -c "'$bin/spoolhost' --ports | grep -qx QVUSB001"
handled "$first" 1
[ "$(port_value QVUSB001 SL)" = "$first" ] || fail "QVUSB001's SL is $(port_value QVUSB001 SL)"
[ "$(port_value QVUSB001 Vendor)" = QV-C47II ] || fail "QVUSB001's Vendor is $(port_value QVUSB001 Vendor)"
[ "$(port_value QVUSB001 DeviceID)" = 0x7 ] || fail "QVUSB001's DeviceID is $(port_value QVUSB001 DeviceID)"
[ "$(port_value QVUSB001 IniFileName)" = KQ6QVC47.ini ] || fail "QVUSB001's IniFileName is $(port_value QVUSB001 IniFileName)"
/usr/bin/lpstat -v | grep -qx 'device for QV-C47II_Receipt: portmonitor:/QVUSB001' || fail "lpstat -v: $(/usr/bin/lpstat -v)"
data=$("$reg" query 'HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers\QV-C47II Receipt\PrinterDriverData')
for value in PrinterSpec ModelName DeviceID FeatureKeyword; do
    grep -q "^ *$value " <<<"$data" || fail "the queue's data lack $value: $data"
done
# "SANK" (the font of LANG=C) among the feature keywords, as bytes.
grep '^ *FeatureKeyword ' <<<"$data" | grep -qi '53414e4b' || fail "FeatureKeyword lacks SANK: $data"
# The form in the device mode, as UTF-16.
form_hex=$(printf 'Roll Paper 80 x 297 mm' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')
"$reg" query 'HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers\QV-C47II Receipt' /v 'Default DevMode' |
    tr -d ' \n' | grep -qi "$form_hex" || fail "the device mode lacks the form"
grep -q '^SPL Info,:0,,PnP:AddPort,' "$log" || fail "the log service has no PnP:AddPort line"
grep -q '^SPL Info,:0,,PnP:AddPrinter success,' "$log" || fail "the log service has no PnP:AddPrinter success line"

# ---- a receipt through the queue
printf '\033@Receipt 0001\nTotal 12.00\n\n\n\035V\102\003' >"$work/receipt.bin"
/usr/bin/lp -d QV-C47II_Receipt -o raw "$work/receipt.bin" >"$work/lp.out" || fail "lp refused the job"
job=$(sed -n 's/^request id is \(QV-C47II_Receipt-[0-9]*\).*/\1/p' "$work/lp.out")
[ -n "$job" ] || fail "lp printed no request id: $(cat "$work/lp.out")"
wait_for 120 "job $job to complete" sh -c "/usr/bin/lpstat -W completed -o QV-C47II_Receipt | grep -q '^$job '"
wait_for 30 "a page" test -f "$work/out-first/page-0001.png"
grep -q 'Receipt 0001' "$work/out-first/commands.log" || fail "commands.log lacks the receipt: $(cat "$work/out-first/commands.log")"

# ---- out and in again: nothing new
echo 'usb unplug' >&4
wait_for 20 "devsim first to unplug" grep -q '^devsim usb unplugged' "$work/devsim-first.out"
echo 'usb plug' >&4
wait_for 20 "devsim first to plug again" count_at_least 2 'devsim usb plugged ' "$work/devsim-first.out"
handled "$first" 2
[ "$(ports)" = "QVUSB001 " ] || fail "after the replug the ports are $(ports)"
[ "$(/usr/bin/lpstat -v | wc -l)" -eq 1 ] || fail "after the replug: $(/usr/bin/lpstat -v)"

# ---- another printer while the first is unplugged takes QVUSB001 over
echo 'usb unplug' >&4
wait_for 20 "devsim first to unplug again" count_at_least 2 'devsim usb unplugged' "$work/devsim-first.out"
plug second 5 printer EF34GH "$printer_pid"
second=$(path_of second)
handled "$second" 1
[ "$(port_value QVUSB001 SL)" = "$second" ] || fail "QVUSB001 was not handed over: $(port_value QVUSB001 SL)"
[ "$(ports)" = "QVUSB001 " ] || fail "after the take-over the ports are $(ports)"

# ---- the first again, while the second is plugged: a port and a queue of its own
echo 'usb plug' >&4
handled "$first" 3
[ "$(ports)" = "QVUSB001 QVUSB002 " ] || fail "with both plugged the ports are $(ports)"
[ "$(port_value QVUSB002 SL)" = "$first" ] || fail "QVUSB002's SL is $(port_value QVUSB002 SL)"
/usr/bin/lpstat -v | grep -qx 'device for QV-C47II_Receipt_(1): portmonitor:/QVUSB002' || fail "lpstat -v: $(/usr/bin/lpstat -v)"

# ---- a rescan looks at every present device again
"$bin/spoolhost" --xcv UpdatePnPDevice >/dev/null
handled "$second" 2
handled "$first" 4
[ "$(ports)" = "QVUSB001 QVUSB002 " ] || fail "after the rescan the ports are $(ports)"

# ---- a vendor-class device: its port names the device the vendor way, and it prints
plug vendor 6 vendor V77 "$vendor_pid" "$vendor_class"
vendor=$(path_of vendor)
handled "$vendor" 1
[ "$(port_value QVUSB003 SL)" = "$vendor\\QV" ] || fail "QVUSB003's SL is $(port_value QVUSB003 SL)"
/usr/bin/lp -d 'QV-C47II_Receipt_(2)' -o raw "$work/receipt.bin" >"$work/lp2.out" || fail "lp refused the vendor job"
wait_for 60 "the vendor device to print" test -f "$work/out-vendor/page-0001.png"
grep -q 'Receipt 0001' "$work/out-vendor/commands.log" || fail "the vendor device's commands.log lacks the receipt"

# ---- without "Enable PnP Install 6" nothing is made
"$reg" delete "$monitor_key" /v 'Enable PnP Install 6' >/dev/null || fail "cannot switch plug and play off"
plug third 7 printer ZZ99 "$printer_pid"
third=$(path_of third)
handled "$third" 1
grep -qF "SPL Info,:0,,QVPM::PnP did not work,$third" "$log" || fail "no 'PnP did not work' line for $third"
[ "$(ports)" = "QVUSB001 QVUSB002 QVUSB003 " ] || fail "without the switch the ports are $(ports)"
echo "pnp-end-to-end: plugged printers got their ports and queues"
