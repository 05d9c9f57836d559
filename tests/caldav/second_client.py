#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""After --sync, a second CalDAV client (python3-caldav) finds exactly the
timetable's events of the range beside the events that were there, and after
a change and a second sync exactly the new plan, nothing stale. Then, in a
calendar of its own with two lessons a day, what the second client moves,
deletes, renames and ticks off comes back into the timetable at the next
sync, a change made on both sides is the program's, and the homework is
there as tasks.

Usage: second_client.py PROGRAM. Starts its own Radicale on 127.0.0.1."""
import datetime
import json
import re
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import caldav
from dateutil import tz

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


def by_place(items, component):
    """date-row of the UID -> the item, of one timetable's events or tasks."""
    found = {}
    for item in items:
        uid = getattr(item.vobject_instance, component).uid.value
        match = re.match(r"(?:task-)?(\d{8}-\d)-", uid)
        if match:
            found[match.group(1)] = item
    return found


def both_ways(run, sync, folder, port):
    url = "http://127.0.0.1:%d/%s/phone/" % (port, USER)
    calendar = caldav.Calendar(client=caldav.DAVClient(url=url, username=USER, password=PASSWORD), url=url)
    two = os.path.join(folder, "two.zlv")
    # Two lessons a day, the other rows free.
    write_schedule(two, {i: "-" for i in range(72) if i % 6 >= 2})
    for date, row, text in (("2026-09-08", "2", "упр. 5–9"), ("2026-09-09", "1", "доклад"),
                            ("2026-09-10", "1", "читать")):
        run("--homework-set", date, row, text, of=two)
    first = sync(url, two)
    check(first.endswith("задания: добавлено 3, изменено 0, удалено 0, без изменений 0"), first)
    tasks = by_place(calendar.todos(include_completed=True), "vtodo")
    check(sorted(tasks) == ["20260908-2", "20260909-1", "20260910-1"], "tasks: %s" % sorted(tasks))
    todo = tasks["20260908-2"].vobject_instance.vtodo
    check(todo.summary.value.endswith(": упр. 5–9") and todo.status.value == "NEEDS-ACTION", "the task's text")
    check(todo.contents["related-to"][0].value.startswith("20260908-2-"), "the task's lesson")

    # The second client moves a lesson to Wednesday 13:30, deletes
    # one, renames one that the program gives another room; ticks a task
    # off, rewrites one and deletes one.
    events = by_place(calendar.events(), "vevent")
    moved = events["20260908-1"]
    event = moved.vobject_instance.vevent
    berlin = tz.gettz("Europe/Berlin")
    event.dtstart.value = datetime.datetime(2026, 9, 9, 13, 30, tzinfo=berlin)
    event.dtend.value = datetime.datetime(2026, 9, 9, 15, 0, tzinfo=berlin)
    moved.save()
    events["20260910-2"].delete()
    renamed = events["20260915-1"]
    renamed.vobject_instance.vevent.summary.value = "Переименовано на телефоне"
    renamed.save()
    run("--set-lesson", "2026-09-15", "1", "--room", "410", of=two)
    tasks["20260908-2"].complete()
    tasks["20260909-1"].vobject_instance.vtodo.description.value = "доклад и презентация"
    tasks["20260909-1"].save()
    tasks["20260910-1"].delete()

    taken = sync(url, two)
    check("с другого устройства: перенесено 1, отменено 1; конфликтов 1 (оставлено как в программе: 15.09.2026, "
          "пара 1" in taken, taken)
    check("задания с другого устройства: выполнено 1, изменено 1, удалено 1" in taken, taken)
    day = json.loads(run("--day", "2026-09-09", "--json", of=two))
    lesson = [each for each in day["lessons"] if each["number"] == 4]
    check(lesson and lesson[0]["subject"] == "Предмет 6" and lesson[0]["change"]["kind"] == "moved",
          "the lesson moved there: %s" % day)
    changes = run("--changes", of=two)
    check("Перенесено на 09.09.2026, пара 4" in changes and "Отменено на эту дату" in changes, changes)
    def homework(date, number):
        lessons = json.loads(run("--day", date, "--json", of=two))["lessons"]
        return [each["homework"] for each in lessons if each["number"] == number][0]

    check(homework("2026-09-08", 2) == {"text": "упр. 5–9", "done": True}, "the task ticked off there")
    check(homework("2026-09-09", 1) == {"text": "доклад и презентация", "done": False}, "the task rewritten there")
    check(homework("2026-09-10", 1) is None, "the task deleted there")
    # The server keeps the second client's move, and the program's side of the conflict.
    events = by_place(calendar.events(), "vevent")
    start = events["20260908-1"].vobject_instance.vevent.dtstart.value
    check(start == datetime.datetime(2026, 9, 9, 13, 30, tzinfo=berlin), "moved back: %s" % start)
    check(events["20260915-1"].vobject_instance.vevent.location.value == "410", "the conflict is not the program's")
    check("20260910-2" not in events, "the deleted lesson is back")
    again = sync(url, two)
    check("другого устройства" not in again and "конфликтов" not in again, again)
    print("ok:", taken)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        port = free_port()
        storage = os.path.join(folder, "collections")
        for name in ("term", "phone"):
            os.makedirs(os.path.join(storage, "collection-root", USER, name))
            with open(os.path.join(storage, "collection-root", USER, name, ".Radicale.props"), "w") as f:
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

            def run(*arguments, of=None):
                done = subprocess.run([program, *arguments, "--schedule", of or schedule], cwd=folder,
                                      env=environment, capture_output=True, text=True)
                check(done.returncode == 0, " ".join(arguments) + " failed: " + done.stderr)
                return done.stdout.strip()

            def sync(to=url, of=None):
                return run("--sync", "--insecure-http", "--caldav", to, "--caldav-user", USER,
                           "--from", FIRST.isoformat(), "--to", LAST.isoformat(), of=of)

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
            both_ways(run, sync, folder, port)
        finally:
            server.terminate()
            server.wait(10)


if __name__ == "__main__":
    main()
