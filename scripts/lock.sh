# Sourced by the scripts that share a folder between runs, so that one run
# at a time uses it and a run that has to wait says so in one line.
#
#   take_lock FD PATH LINE [-s]
# opens PATH (a folder or file that exists) on file descriptor FD and takes
# its lock, held until the script and whatever it started with the
# descriptor have ended (or FD is closed); -s takes it shared, with other
# shared holders. When the lock is held elsewhere, LINE goes to standard
# error and the run waits for it.
take_lock() {
  local fd="$1" path="$2" line="$3" mode="${4:--x}"
  eval "exec $fd<\"\$path\""
  if ! flock -n "$mode" "$fd"; then
    echo "$line" >&2
    flock "$mode" "$fd"
  fi
}
