#!/usr/bin/env bash
# Runs tests again and again while every core is kept busy, so that a test that only passes on
# an idle machine shows:
#   testing/stress-flaky.sh [BUILD_DIR] [RUNS] [TEST_REGEX]
# BUILD_DIR defaults to build, RUNS to 20; TEST_REGEX to the tests that drive the test clock
# through a run of it (the port part's fixture, the engines' port double, the window, drawer,
# select, wireless, process and emulator-settings tests) and the process tests that wait for the
# printer's restart.
# stress-ng (Debian's) is installed when missing, as build.sh installs packages; it is stopped
# on every way out of the script.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-20}
tests=${3:-'^(posprinter_(parts_OutputTest|PrintEndToEndTest|FirmwareEndToEndTest|FirmwareTest|LifecycleTest|c47_CompactFamiliesTest|c472_PartsTest|c472_ControlTest|c472_PreparationTest|c49_C49C25FamiliesTest|MiscTest)|engines_(FrameworkTest|CustDisplayTest|ImmediateCmdTest|PeripheralTest|ReceiptTuneTest|SelfTestTest)|window_MessageQueueTest|drawer_CallbackTest|select_PrinterSelectDlgTest|addport_WlanRoutinesTest|base_ProcessTest|pagekit_EmulatorSettingsTest)$'}

if ! command -v stress-ng >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends stress-ng
fi

# Bounded in any case: a run that outlives its ctest is stopped by its own time-out.
stress-ng --cpu "$(nproc)" --timeout 3h --quiet &
stress=$!
stop_stress() {
  kill "$stress" 2>/dev/null || true
  wait "$stress" 2>/dev/null || true
}
trap stop_stress EXIT INT TERM

ctest --test-dir "$build" -R "$tests" -j "$(nproc)" --timeout 300 --output-on-failure \
  --repeat "until-fail:$runs"
