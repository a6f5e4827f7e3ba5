#!/usr/bin/env bash
# The CPU the programs take when nothing happens: CPU seconds of the process (every thread,
# user and system) over a span of wall time, as a percentage of one core, on a virtual X display
# with a window manager, while another X client (xlogo, a full-screen window) has the focus or
# the program is in front. Cases:
#   app in front            the application's welcome window key, its header animating
#   app behind xlogo        another program's window in front of it, with the focus
#   app shaded              its window shaded to its title bar, keeping the focus
#   app covered             another program's window raised over it, the focus kept
#   app minimised           its window minimised, the focus elsewhere
#   edit ...                `auhost edit`, nothing changing, in the same five cases
#   bench/idle_cpu.sh [BUILD]          (default build)
# SPAN (default 10) sets the seconds measured per case. Installs what it needs (Debian packages)
# when missing; runs itself under xvfb-run when it is not already on a display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
span="${SPAN:-10}"
app="$build/Vantrel_Zellow.app/Contents/MacOS/Vantrel_Zellow"
auhost="$build/bin/auhost"
[ -x "$app" ] && [ -x "$auhost" ] || { echo "build the programs first ($app, $auhost)" >&2; exit 1; }

if [ -z "${IDLE_CPU_DISPLAY:-}" ]; then
  packages=(xvfb xauth openbox xdotool wmctrl x11-apps)
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  IDLE_CPU_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# Everything the programs write (desktop entry, running-instance socket) stays in a scratch folder.
scratch=$(mktemp -d)
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_DIRS="$scratch/none" XDG_CONFIG_DIRS="$scratch/none"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Sets `window` once the process `pid` (`what`, its output in `log`) shows a window that
# `xdotool search --onlyvisible ARGS...` finds; ends the script where the process ends first
# (a program that is not installed, say) or no window shows within a minute.
waitForWindow() {
  local pid=$1 what=$2 log=$3
  shift 3
  window=""
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || { echo "$what ended before its window showed: $(cat "$log")" >&2; exit 1; }
    # xdotool's search fails outright where a window goes away while it looks.
    window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && return
    sleep 0.1
  done
  echo "$what showed no window within a minute: $(cat "$log")" >&2
  exit 1
}

# Another program's window, mapped before the window manager starts: the manager adopts the
# windows it finds as it starts, but one asked to be mapped while it is starting may be lost (and
# the program that asked, waiting for it, with it).
xlogo -geometry 1280x1024+0+0 >"$scratch/xlogo" 2>&1 &
pids+=($!)
waitForWindow $! xlogo "$scratch/xlogo" --class xlogo
other=$window
# The window manager reads its theme from the system's folders, not the scratch ones.
XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# Up once it lists the window it adopted.
for _ in $(seq 100); do wmctrl -l 2>/dev/null | grep -q . && break; sleep 0.1; done
wmctrl -l 2>/dev/null | grep -q . || { echo "the window manager did not start" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Percent of one core the process took over `span` seconds.
measure() {
  local pid=$1 before after
  before=$(cpuTicks "$pid")
  sleep "$span"
  after=$(cpuTicks "$pid")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$span" 'BEGIN { printf "%.1f", 100 * d / t / s }'
}
# Starts a program and sets `pid` and `window` once its window shows.
start() {
  "$@" >"$scratch/out" 2>&1 &
  pid=$!
  pids+=("$pid")
  waitForWindow "$pid" "$*" "$scratch/out" --pid "$pid"
}
# Ends the program started last, and waits until it is gone with its windows.
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
report() { printf '%-22s %6s %%   goal %s\n' "$1" "$2" "$3"; }
front() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowactivate "$1"; sleep 1; }
# Every case for the program started last, named `name`: in front (goal `inFront`), then unseen
# in each way the desktop hides a window (goal `unseen`).
measureCases() {
  local name=$1 inFront=$2 unseen=$3
  sleep 1
  front "$window"
  report "$name in front" "$(measure "$pid")" "$inFront"
  front "$other"
  report "$name behind xlogo" "$(measure "$pid")" "$unseen"
  front "$window"
  wmctrl -i -r "$window" -b add,shaded
  sleep 1
  report "$name shaded" "$(measure "$pid")" "$unseen"
  wmctrl -i -r "$window" -b remove,shaded
  front "$window"
  xdotool windowraise "$other"
  sleep 1
  report "$name covered" "$(measure "$pid")" "$unseen"
  front "$window"
  xdotool windowminimize --sync "$window" 2>/dev/null || xdotool windowminimize "$window"
  sleep 1
  report "$name minimised" "$(measure "$pid")" "$unseen"
}

start "$app" --seconds $((6 * span + 30))
measureCases app "<= 25" "<= 2"
stop

start "$auhost" edit --seconds $((6 * span + 30))
measureCases edit "<= 5" "<= 5"
stop
