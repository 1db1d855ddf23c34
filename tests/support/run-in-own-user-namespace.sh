#!/bin/sh
# Starts a test program (and the emulator before it, when there is one) as
# root of a user namespace of its own when an ordinary user runs it, so that
# it may make its private networks and PID namespaces. A program under
# qemu-arm cannot make that namespace itself, as the native tests do, nor
# can the children it forks: the emulator runs a thread of its own from the
# start, in every process, and a process of more than one thread is refused
# a new user namespace. Root, and a system that allows no user namespace,
# run the program as it is (the tests that need one then skip themselves and
# say why).
if [ "$(id -u)" -ne 0 ] && unshare --user --map-root-user true 2>/dev/null; then
  exec unshare --user --map-root-user "$@"
fi
exec "$@"
