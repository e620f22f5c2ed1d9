"""A stand-in for the handheld conduit on the session bus, for the tests: owns the conduit's messaging
name and answers its ping, can hold a database's lock for a while and can post the conduit's
notifications. Prints "ready" once set up, "released" once it let go of the lock. It ends by itself."""

import argparse
import fcntl
import os
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

MESSAGING_NAME = "com.quorvane.conduit_messaging"
MESSAGING_PATH = "/com/quorvane/conduit_messaging"
SIGNAL_PATH = "/com/quorvane/fenmark/conduit"
SIGNAL_INTERFACE = "com.quorvane.fenmark.conduit"
IDENTIFIER = "com.quorvane.fenmark.conduit"


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--answer", choices=["yes", "no"], default="yes")
    parser.add_argument("--ping-delay", type=float, default=0.0)
    parser.add_argument("--lifetime", type=float, default=30.0)
    parser.add_argument("--hold-lock")
    parser.add_argument("--release-after", type=float, default=0.0)
    parser.add_argument("--post", choices=["conduit_starting", "conduit_stopping"])
    parser.add_argument("--quit-after-post", action="store_true")
    return parser.parse_args()


class Messaging(dbus.service.Object):
    def __init__(self, bus, answer, delay):
        super().__init__(bus, MESSAGING_PATH)
        self._answer = answer
        self._delay_ms = int(delay * 1000)

    @dbus.service.method(MESSAGING_NAME, out_signature="b", async_callbacks=("reply", "error"))
    def ping(self, reply, error):
        def answer():
            reply(self._answer)
            return False

        GLib.timeout_add(self._delay_ms, answer)


class Notifications(dbus.service.Object):
    @dbus.service.signal(SIGNAL_INTERFACE, signature="s")
    def conduit_starting(self, identifier):
        pass

    @dbus.service.signal(SIGNAL_INTERFACE, signature="s")
    def conduit_stopping(self, identifier):
        pass


def say(line):
    print(line, flush=True)


def main():
    args = arguments()
    signal.alarm(int(args.lifetime) + 5)  # never outlives a hung test
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    lock = None
    if args.hold_lock:
        lock = os.open(args.hold_lock, os.O_RDWR | os.O_CREAT | os.O_EXCL, 0o600)
        fcntl.flock(lock, fcntl.LOCK_EX)
    name = dbus.service.BusName(MESSAGING_NAME, bus, do_not_queue=True)
    messaging = Messaging(bus, args.answer == "yes", args.ping_delay)
    notifications = Notifications(bus, SIGNAL_PATH)

    def release():
        os.unlink(args.hold_lock)
        os.close(lock)
        say("released")
        return False

    def post():
        getattr(notifications, args.post)(IDENTIFIER)
        if args.quit_after_post:
            bus.flush()
            loop.quit()
        return False

    if lock is not None and args.release_after > 0:
        GLib.timeout_add(int(args.release_after * 1000), release)
    if args.post:
        GLib.timeout_add(100, post)
    GLib.timeout_add(int(args.lifetime * 1000), loop.quit)
    say("ready")
    loop.run()
    del name, messaging


if __name__ == "__main__":
    sys.exit(main())
