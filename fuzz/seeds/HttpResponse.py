#!/usr/bin/python3
"""Seeds of HttpResponseFuzz: whole responses of an HTTP/1.0 server."""
import seedkit

seedkit.write_seeds({
    'ok.http': 'HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello',
    'lf_only.http': 'HTTP/1.0 200 OK\nServer: t\n\nbody\r\n\r\nmore',
    'not_found.http': 'HTTP/1.0 404 Not Found\r\n\r\n',
    'no_header_end.http': 'HTTP/1.0 200 OK\r\nServer: t\r\n',
    'binary.http': b'HTTP/1.0 200 OK\r\n\r\n' + bytes(range(256)) * 40,
    'empty.http': '',
})
