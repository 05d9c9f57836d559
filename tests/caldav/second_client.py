#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""After --sync, a second CalDAV client (python3-caldav) finds exactly the
timetable's events of the range beside the events that were there, and after
a change and a second sync exactly the new plan, nothing stale.

Usage: second_client.py PROGRAM. Starts its own Radicale on 127.0.0.1."""
import datetime
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import caldav

USER, PASSWORD = "alice", "correct horse"
FIRST, LAST = datetime.date(2026, 9, 7), datetime.date(2026, 9, 20)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def write_schedule(path, subjects):
    lines = []
    for i in range(72):
        lines += [subjects.get(i, "Предмет %d" % i), "лекция", "ауд. %d" % i]
    lines += ["8:30", "10:10", "11:50", "13:30", "15:10", "16:50"]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))


def planned(program, folder, schedule):
    """UID prefix (date-row) -> subject, as the program itself shows each day."""
    plan = {}
    day = FIRST
    while day <= LAST:
        out = subprocess.run([program, "--day", day.isoformat(), "--json", "--schedule", schedule],
                             cwd=folder, check=True, capture_output=True).stdout
        for lesson in json.loads(out)["lessons"]:
            if lesson["subject"] and lesson["subject"] != "-":
                plan["%s-%d" % (day.strftime("%Y%m%d"), lesson["number"])] = lesson["subject"]
        day += datetime.timedelta(days=1)
    return plan


def on_server(calendar):
    """Every event: UID -> summary."""
    events = {}
    for item in calendar.events():
        event = item.vobject_instance.vevent
        events[event.uid.value] = event.summary.value
    return events


def check(condition, what):
    if not condition:
        print("FAIL:", what)
        sys.exit(1)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        port = free_port()
        storage = os.path.join(folder, "collections")
        os.makedirs(os.path.join(storage, "collection-root", USER, "term"))
        with open(os.path.join(storage, "collection-root", USER, "term", ".Radicale.props"), "w") as f:
            f.write('{"tag": "VCALENDAR"}')
        with open(os.path.join(folder, "users"), "w") as f:
            f.write("%s:%s\n" % (USER, PASSWORD))
        with open(os.path.join(folder, "config"), "w") as f:
            f.write("[server]\nhosts = 127.0.0.1:%d\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s\n"
                    "htpasswd_encryption = plain\ndelay = 0\n[rights]\ntype = owner_only\n"
                    "[storage]\nfilesystem_folder = %s\n[logging]\nlevel = warning\n"
                    % (port, os.path.join(folder, "users"), storage))
        server = subprocess.Popen(["/usr/bin/radicale", "--config", os.path.join(folder, "config")])
        try:
            for _ in range(200):
                try:
                    socket.create_connection(("127.0.0.1", port), 0.2).close()
                    break
                except OSError:
                    time.sleep(0.05)
            url = "http://127.0.0.1:%d/%s/term/" % (port, USER)
            client = caldav.DAVClient(url=url, username=USER, password=PASSWORD)
            calendar = caldav.Calendar(client=client, url=url)
            calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                                "UID:own-event@example.org\r\nDTSTAMP:20260901T000000Z\r\n"
                                "DTSTART:20260908T120000Z\r\nDTEND:20260908T130000Z\r\n"
                                "SUMMARY:Своё\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")

            # A copy of its own, so that no settings file is found or made.
            shutil.copy(program, os.path.join(folder, "zelovarika"))
            # With the window program it hands --sync to beside it.
            shutil.copy(os.path.join(os.path.dirname(program), "zelovarika-window"), folder)
            program = os.path.join(folder, "zelovarika")
            schedule = os.path.join(folder, "term.zlv")
            environment = dict(os.environ, ZELOVARIKA_CALDAV_PASSWORD=PASSWORD, TZ="Europe/Berlin")

            def sync():
                run = subprocess.run([program, "--sync", "--insecure-http", "--caldav", url, "--caldav-user", USER,
                                      "--schedule", schedule, "--from", FIRST.isoformat(),
                                      "--to", LAST.isoformat()],
                                     cwd=folder, env=environment, capture_output=True, text=True)
                check(run.returncode == 0, "sync failed: " + run.stderr)
                return run.stdout.strip()

            def holds_exactly_the_plan():
                plan = planned(program, folder, schedule)
                events = on_server(calendar)
                check(events.pop("own-event@example.org", None) == "Своё", "the own event is gone or changed")
                found = {uid.split("-")[0] + "-" + uid.split("-")[1]: summary for uid, summary in events.items()}
                check(len(found) == len(events), "two events for one lesson")
                check(found == plan, "the calendar is not the plan: %d events, %d planned" % (len(found), len(plan)))
                return len(plan)

            write_schedule(schedule, {})
            first = sync()
            count = holds_exactly_the_plan()
            check(first == "добавлено %d, изменено 0, удалено 0, без изменений 0" % count, first)
            check(sync() == "добавлено 0, изменено 0, удалено 0, без изменений %d" % count, "second sync sent")

            write_schedule(schedule, {0: "-", 7: "Новый предмет", 40: "-"})
            changed = sync()
            check(changed.startswith("добавлено 0, изменено "), changed)
            holds_exactly_the_plan()
            check(not os.path.exists(os.path.join(folder, "zlv1.ini")), "the sync wrote a settings file")
            print("ok:", first, "/", changed)
        finally:
            server.terminate()
            server.wait(10)


if __name__ == "__main__":
    main()
