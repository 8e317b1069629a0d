# Shared by the scripts: where things are, and how the project is built.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${TV_JOBS:-$(nproc)}  # TV_JOBS limits parallel build and test jobs

# build_tree DIR [CMAKE ARGS...]: configures (once) and builds DIR.
build_tree() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G "Unix Makefiles" "$@" >/dev/null
  if ! cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1; then
    grep -E -A5 'error|Error|undefined reference' "$dir/build.log" | head -n 150 >&2
    echo "build failed: the whole log is $dir/build.log" >&2
    return 1
  fi
}

# start_xvfb: starts a private X server and exports DISPLAY; stop_xvfb ends it.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/tvxvfb.XXXXXX")
  mkfifo -m 600 "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  local number=""
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "could not start Xvfb" >&2
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$number"
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
