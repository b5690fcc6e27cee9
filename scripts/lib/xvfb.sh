# Starts Xvfb on a display number it chooses itself (-displayfd), so scripts
# starting together never pick the same, and exports DISPLAY once it answers.
# Sets xvfb_pid; returns 1 when it cannot start.
start_xvfb() {
  local display_file
  display_file=$(mktemp) || return 1
  # -noreset: a server that resets whenever its last client leaves refuses the
  # clients that connect meanwhile, and tests connect one after another.
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$display_file" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  local tries
  for tries in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$display_file" ]; then
    rm -f "$display_file"
    return 1
  fi
  DISPLAY=":$(head -n 1 "$display_file")"
  export DISPLAY
  rm -f "$display_file"
}
