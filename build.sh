#!/usr/bin/env bash
# The suite's single entry:
#   ./build.sh test   install what is missing, configure, build, run every test
#   ./build.sh run    build and start the main program
#   ./build.sh pictures   the headless run's main window as docs/pictures/posutility-main.png
# Less common:
#   ./build.sh sanitize   the same tests built with AddressSanitizer and UBSan (build/asan)
#   ./build.sh fuzz [SECONDS]   build the libFuzzer targets with clang and run each for SECONDS
#   ./build.sh clang      the whole tree built with clang (build/clang), so both compilers stay quiet
#   ./build.sh bench      build and run the benchmark programs of bench/ (speed and memory goals)
#   ./build.sh format     the tree's sources formatted by .clang-format
# POS_WERROR=ON in the environment turns every compiler warning into an error (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
jobs=$(nproc)

# Debian packages the suite builds on (design: chosen libraries).
packages=(
  cmake ninja-build g++ clang pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev picojson-dev libminizip-dev zlib1g-dev libssl-dev libxml2-dev libxml2-utils
  libzint-dev zxing-cpp-tools libpng-dev libfreetype-dev fonts-dejavu-core fonts-noto-cjk fonts-wqy-microhei qt6-base-dev libsnmp-dev
  libclang-rt-14-dev clang-format iproute2 cups-daemon cups-client libcups2-dev openssl libudev-dev zip
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() { # dir [cmake args...]
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOS_WERROR="${POS_WERROR:-OFF}" "$@" >/dev/null
}

run_tests() { # dir
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 300
}

usage() {
  cat <<EOF
usage: $0 COMMAND
  test              install what is missing, configure, build, run every test
  run [ARGS...]     build and start PosUtility: without ARGS on the simulated printer,
                    with ARGS as its command line; without a display its windows are
                    pictured into build/run-shots
  pictures          the run without a display, its main window copied to
                    docs/pictures/posutility-main.png (the README's picture)
  sanitize          the same tests built with AddressSanitizer and UBSan (build/asan)
  fuzz [SECONDS]    build the libFuzzer targets with clang and run each for SECONDS (20)
  clang             build the whole tree with clang (build/clang), to keep it warning-free
  bench             build and run the benchmark programs (build/bench)
  format            format the tree's C++ sources by .clang-format
EOF
}

cmd=${1:-}
case "$cmd" in
  help | -h | --help)
    usage
    ;;
  test)
    install_missing
    configure build
    cmake --build build -j "$jobs"
    run_tests build
    ;;
  bench)
    install_missing
    configure build
    cmake --build build -j "$jobs"
    for b in build/bench/*_bench; do
      echo "== $b"
      "$b"
    done
    ;;
  sanitize)
    install_missing
    configure build/asan -DPOS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    cmake --build build/asan -j "$jobs"
    # The leak checker's own record of a thread's dynamic TLS blocks guesses their bounds from the
    # block's address and, for a module loaded and unloaded at run time, can guess an unmapped
    # range and crash at exit; those blocks are heap blocks reachable from the thread's vector, so
    # the leak check needs no record of its own.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build/asan
    ;;
  fuzz)
    install_missing
    secs=${2:-20}
    CC=clang CXX=clang++ configure build/fuzz -DPOS_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
    cmake --build build/fuzz -j "$jobs" --target pos_fuzzers
    shopt -s nullglob
    for f in build/fuzz/fuzz/*; do
      [ -f "$f" ] && [ -x "$f" ] || continue
      name=$(basename "$f")
      corpus="build/fuzz/corpus/$name"
      mkdir -p "$corpus"
      seeds="$top/fuzz/seeds/$name"
      [ -d "$seeds" ] || seeds=""
      echo "fuzzing $name for ${secs}s"
      "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 "$corpus" $seeds >"build/fuzz/$name.log" 2>&1 \
        || { tail -n 60 "build/fuzz/$name.log"; echo "fuzzer $name found a fault"; exit 1; }
    done
    ;;
  clang)
    install_missing
    CC=clang CXX=clang++ configure build/clang
    cmake --build build/clang -j "$jobs"
    ;;
  format)
    install_missing
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
    ;;
  pictures)
    # The run above without a display, so that its windows are pictured into build/run-shots.
    env -u DISPLAY -u WAYLAND_DISPLAY -u POSSUITE_SCREENSHOT_DIR -u POSSUITE_QUIT_AFTER_SHOT "$top/build.sh" run
    # The main window's picture is named by its caption (model and version) and its number.
    shopt -s nullglob
    shots=("$top"/build/run-shots/RC-80T_Utility_Ver.*-001.png)
    if [ ${#shots[@]} -ne 1 ]; then
      echo "the run made ${#shots[@]} pictures of the main window, not one:" >&2
      ls "$top/build/run-shots" >&2 || true
      exit 1
    fi
    cp -- "${shots[0]}" "$top/docs/pictures/posutility-main.png"
    echo "docs/pictures/posutility-main.png from $(basename "${shots[0]}")"
    ;;
  run)
    install_missing
    configure build
    cmake --build build -j "$jobs"
    # Pictures of this run only.
    rm -rf -- "$top/build/run-shots"
    # Without a display the windows are drawn offscreen: pictures, then the program ends.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      export QT_QPA_PLATFORM=offscreen
      export POSSUITE_SCREENSHOT_DIR="${POSSUITE_SCREENSHOT_DIR:-$top/build/run-shots}"
      export POSSUITE_QUIT_AFTER_SHOT="${POSSUITE_QUIT_AFTER_SHOT:-1}"
      mkdir -p "$POSSUITE_SCREENSHOT_DIR"
      echo "No display: pictures of the windows go to $POSSUITE_SCREENSHOT_DIR"
    fi
    for program in PosUtility devsim; do
      if [ ! -x "build/bin/$program" ]; then
        echo "build/bin/$program is missing after the build" >&2
        exit 1
      fi
    done
    [ $# -gt 1 ] && exec build/bin/PosUtility "${@:2}"
    # The simulated printer on loopback, on a port of the port list of a machine of its own,
    # named on the command line.
    export POSSUITE_ROOT="$top/build/run-machine"
    mkdir -p -m 0700 "$POSSUITE_ROOT" "$POSSUITE_ROOT/devsim-out"
    simlog="$POSSUITE_ROOT/devsim.log"
    build/bin/devsim --model RC80T --listen 127.0.0.1:0 --out "$POSSUITE_ROOT/devsim-out" >"$simlog" 2>&1 &
    sim=$!
    trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
    simport=""
    for _ in $(seq 1 50); do
      simport=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$simlog" | head -n 1)
      [ -n "$simport" ] && break
      kill -0 "$sim" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$simport" ]; then
      echo "devsim did not start:" >&2
      cat "$simlog" >&2
      exit 1
    fi
    mkdir -p -m 0700 "$POSSUITE_ROOT/ProgramData/PortCommLib"
    printf '[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:%s\n' "$simport" \
      >"$POSSUITE_ROOT/ProgramData/PortCommLib/ports.ini"
    echo "Simulated RC80T on 127.0.0.1:$simport as port WVNPRT1"
    # The journal viewer where the journal page starts it in this machine, with what it loads.
    viewer="$POSSUITE_ROOT/ProgramFiles/TALVO/CommandMirror"
    mkdir -p "$viewer"
    while read -r file; do
      [ -n "$file" ] && cp -R -p -- "build/bin/$file" "$viewer/"
    done <build/bin/JournalViewer.files
    status=0
    build/bin/PosUtility /pWVNPRT1 || status=$?
    # The utility ends with 1 after a normal run.
    [ "$status" -le 1 ] && status=0
    exit "$status"
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac
