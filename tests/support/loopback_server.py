#!/usr/bin/env python3
"""A one-shot HTTP(S) server on 127.0.0.1 for the online-banking tests.

Prints its port on the first line, records each request it receives into DIR/request-N.txt and
answers each with a canned response: the body of the first --route whose text occurs in the request
line or body, else --body. With --delay it waits that long before answering (only requests holding
--delay-match, when given), so one server plays the directory and the bank, fast or silent. It stops
by itself after --max-requests connections or --timeout seconds, whichever comes first.
"""
import argparse
import gzip
import os
import socket
import ssl
import time

HEAD_LIMIT = 1 << 20


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk or len(data) > HEAD_LIMIT:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def send_response(conn, args, body):
    headers = list(args.header)
    if args.gzip:
        body = gzip.compress(body)
        headers.append("Content-Encoding: gzip")
    size = args.response_size if args.response_size else len(body)
    head = "HTTP/1.0 %s\r\n" % args.status
    head += "".join(h + "\r\n" for h in headers)
    head += "Content-Length: %d\r\n\r\n" % size
    conn.sendall(head.encode("latin-1"))
    if args.response_size:
        block = b"x" * 65536
        sent = 0
        while sent < size:
            part = block[: min(len(block), size - sent)]
            conn.sendall(part)
            sent += len(part)
    else:
        conn.sendall(body)


def chosen_body(request, routes, default):
    head, _, body = request.partition(b"\r\n\r\n")
    line = head.split(b"\r\n", 1)[0]
    for text, answer in routes:
        if text in line or text in body:
            return answer
    return default


def load_routes(specs):
    routes = []
    for spec in specs:
        text, _, path = spec.rpartition("=")  # the text may hold "=", the path does not
        routes.append((text.encode("latin-1"), open(path, "rb").read()))
    return routes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--status", default="200 OK")
    parser.add_argument("--header", action="append", default=[])
    parser.add_argument("--body")
    parser.add_argument("--gzip", action="store_true")
    parser.add_argument("--response-size", type=int, default=0)
    parser.add_argument("--route", action="append", default=[])
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--delay-match")
    parser.add_argument("--max-requests", type=int, default=8)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()

    body = open(args.body, "rb").read() if args.body else b""
    routes = load_routes(args.route)
    delay_match = args.delay_match.encode("latin-1") if args.delay_match else None
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)

    deadline = time.monotonic() + args.timeout
    for number in range(args.max_requests):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            break
        listener.settimeout(remaining)
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            break
        conn.settimeout(10)
        try:
            if context:
                conn = context.wrap_socket(conn, server_side=True)
            request = read_request(conn)
            with open(os.path.join(args.record, "request-%d.txt" % number), "wb") as f:
                f.write(request)
            if args.delay and (delay_match is None or delay_match in request):
                time.sleep(args.delay)
            send_response(conn, args, chosen_body(request, routes, body))
        except (OSError, ssl.SSLError):
            pass
        finally:
            conn.close()


if __name__ == "__main__":
    main()
