#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Radicale served over HTTP/1.1 with kept-alive connections (waitress), on
127.0.0.1 only, writing down each connection it accepts and each request it
answers, so that a client's connections can be counted from outside it.

Usage: radicale_keepalive.py CONFIG PORT LOG

LOG gets one line per event, written as it happens:
  listening                    taking connections
  connection PORT              a connection accepted from the client's PORT
  request PORT METHOD STATUS   a request answered on the connection from PORT"""
import logging
import sys
import threading

import radicale
from radicale import config, log
from waitress.channel import HTTPChannel
from waitress.server import TcpWSGIServer, create_server


def main():
    config_path, port, log_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    log.setup()
    configuration = config.load([(config_path, False)])
    log.set_level(configuration.get("logging", "level"))
    application = radicale.Application(configuration)

    events = open(log_path, "a", buffering=1, encoding="ascii")
    lock = threading.Lock()

    def note(line):
        with lock:
            events.write(line + "\n")

    class CountedChannel(HTTPChannel):
        def __init__(self, server, sock, addr, adj, map=None):
            note("connection %d" % addr[1])
            super().__init__(server, sock, addr, adj, map)

    def counted(environ, start_response):
        # Radicale names no length for an empty answer (a PUT's 201), and
        # waitress closes a connection whose answer has none; a length keeps
        # it open, as a server in front of Radicale would.
        answer = {}

        def keep(status, headers, exc_info=None):
            answer.update(status=status, headers=headers, exc_info=exc_info)

        body = b"".join(application(environ, keep))
        headers = answer["headers"]
        if not any(name.lower() == "content-length" for name, _ in headers):
            headers = [*headers, ("Content-Length", str(len(body)))]
        note("request %s %s %s" % (environ["REMOTE_PORT"], environ["REQUEST_METHOD"], answer["status"].split()[0]))
        start_response(answer["status"], headers, answer["exc_info"])
        return [body]

    TcpWSGIServer.channel_class = CountedChannel
    # As many threads as a client keeps connections to one server, and the
    # server's own name out of its answers.
    server = create_server(counted, host="127.0.0.1", port=port, threads=6, ident="",
                           clear_untrusted_proxy_headers=True)
    # Requests waiting for a thread are Radicale's lock at work, not news.
    logging.getLogger("waitress.queue").setLevel(logging.ERROR)
    note("listening")
    server.run()  # until terminated


if __name__ == "__main__":
    main()
