#!/usr/bin/python3
"""A local HTTPS server for the update tests, on 127.0.0.1 only.

Makes a fresh test CA and a server certificate with openssl in --dir, then
serves the files of --root and a few misbehaving paths:

  /hang               reads the request and never answers
  /drip/N             announces N bytes and sends one every 0.3 s
  /redirect-http/P    redirects to http://127.0.0.1:PORT/P
  /redirect/K/P       K redirects, then /P
  /status/CODE        answers with that status
  /gzip/P             the file P unchanged, labelled Content-Encoding: gzip
  anything else       the file of --root (GET only)

--mode silent accepts connections and never speaks (not even TLS).
--cert-host NAME issues the certificate for NAME instead of 127.0.0.1.
--log FILE appends the path of every request to FILE.
Prints "PORT <n>" on the first line of standard output when ready; ends by
itself after --lifetime seconds.
"""
import argparse
import http.server
import os
import socket
import ssl
import subprocess
import sys
import threading
import time


def make_certificates(folder, host):
    def run(*args):
        subprocess.run(['openssl', *args], check=True, capture_output=True, timeout=60)

    ca_key, ca = os.path.join(folder, 'ca.key'), os.path.join(folder, 'ca.pem')
    key, csr, cert = (os.path.join(folder, n) for n in ('server.key', 'server.csr', 'server.pem'))
    run('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', ca_key, '-out', ca,
        '-days', '2', '-subj', '/CN=Tegulor test CA',
        '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign')
    run('req', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', csr, '-subj', '/CN=' + host)
    ext = os.path.join(folder, 'server.ext')
    alt = ('IP:' if host.replace('.', '').isdigit() else 'DNS:') + host
    with open(ext, 'w') as f:
        f.write('subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' % alt)
    run('x509', '-req', '-in', csr, '-CA', ca, '-CAkey', ca_key, '-CAcreateserial', '-out', cert,
        '-days', '2', '-extfile', ext)
    return cert, key


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    root = '.'

    def log_message(self, *args):
        pass

    def answer(self, code, body=b'', headers=()):
        self.send_response(code)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split('?')[0]
        if self.server.request_log:
            with open(self.server.request_log, 'a') as log:
                log.write(path + '\n')
        port = self.server.server_address[1]
        if path == '/hang':
            time.sleep(3600)
            return
        if path.startswith('/drip/'):
            n = int(path.split('/')[2])
            self.send_response(200)
            self.send_header('Content-Length', str(n))
            self.end_headers()
            for _ in range(n):
                self.wfile.write(b'#')
                self.wfile.flush()
                time.sleep(0.3)
            return
        if path.startswith('/redirect-http/'):
            target = 'http://127.0.0.1:%d/%s' % (port, path[len('/redirect-http/'):])
            return self.answer(302, headers=[('Location', target)])
        if path.startswith('/redirect/'):
            _, _, k, rest = path.split('/', 3)
            k = int(k)
            target = '/redirect/%d/%s' % (k - 1, rest) if k > 1 else '/' + rest
            return self.answer(302, headers=[('Location', target)])
        if path.startswith('/status/'):
            return self.answer(int(path.split('/')[2]), b'error page')
        # A server that labels its files as gzip-coded whatever was asked.
        coded = path.startswith('/gzip/')
        if coded:
            path = path[len('/gzip'):]
        name = os.path.normpath(path.lstrip('/'))
        full = os.path.join(self.root, name)
        if name.startswith('..') or not os.path.isfile(full):
            return self.answer(404, b'not found')
        size = os.path.getsize(full)
        self.send_response(200)
        self.send_header('Content-Length', str(size))
        if coded:
            self.send_header('Content-Encoding', 'gzip')
        self.end_headers()
        with open(full, 'rb') as f:
            while True:
                block = f.read(1 << 16)
                if not block:
                    break
                self.wfile.write(block)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--dir', required=True)
    parser.add_argument('--root', default='.')
    parser.add_argument('--mode', default='files', choices=['files', 'silent'])
    parser.add_argument('--cert-host', default='127.0.0.1')
    parser.add_argument('--lifetime', type=float, default=600)
    parser.add_argument('--log', default='', help='file that every request path is appended to')
    args = parser.parse_args()

    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    cert, key = make_certificates(args.dir, args.cert_host)
    if args.mode == 'silent':
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(16)
        print('PORT %d' % listener.getsockname()[1], flush=True)
        held = []
        while True:
            connection, _ = listener.accept()
            held.append(connection)

    Handler.root = os.path.abspath(args.root)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    server.request_log = args.log
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print('PORT %d' % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    sys.exit(main())
