"""What the web host's tests share: the programs of the build, a users file, a server on 127.0.0.1 on a
free port that the test stops, signing in over HTTP, and PNG reading for the pictures the server sends.
Every wait is bounded in time."""

import argparse
import http.client
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument('--webmimic', required=True)
    parser.add_argument('--mimic', required=True, help='the renderer')
    parser.add_argument('--build', required=True, help='the build directory with samples/')
    parser.add_argument('--plantsim', default='', help='the Modbus peer of the sample plant')
    known, rest = parser.parse_known_args()
    sys.argv[1:] = rest
    return known


PROGRAMS = None


def plantsim():
    """The plantsim program, when the build has one."""
    return PROGRAMS.plantsim if os.access(PROGRAMS.plantsim, os.X_OK) else ''

OPERATOR = ('otto', 'operator-secret-1')
VIEWER = ('vera', 'viewer-secret-1')


def wait_for(what, predicate, timeout=20.0, step=0.05, fail=True):
    """predicate() until it is true (its value); after timeout seconds AssertionError (or, without fail,
    the last value)."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            if not fail:
                return value
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(step)


def sample_copy(directory):
    """A copy of the sample plant's database in directory, for tests that write to it."""
    database = os.path.join(directory, 'plant.sqlite')
    shutil.copyfile(os.path.join(PROGRAMS.build, 'samples/plant/ri32.sqlite'), database)
    return database


def add_user(users, name, password, role):
    result = subprocess.run([PROGRAMS.webmimic, 'user', 'add', '--users', users, name, '--role', role],
                            input=password + '\n', capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError('user add failed: ' + result.stderr)


class Server:
    """webmimic on the sample plant, on 127.0.0.1 and a free port, stopped by stop() (or the with block)."""

    def __init__(self, *extra, users=None, interval=1000, tls=None, database=None, values=('--simulate',)):
        self.directory = tempfile.mkdtemp(prefix='webmimic-test-')
        self.users = users or os.path.join(self.directory, 'users')
        if users is None:
            add_user(self.users, *OPERATOR, 'operator')
            add_user(self.users, *VIEWER, 'viewer')
        build = PROGRAMS.build
        command = [PROGRAMS.webmimic, '--db', database or os.path.join(build, 'samples/plant/ri32.sqlite'), '--users',
                   self.users, '--listen', '127.0.0.1:0', *values, '--interval', str(interval)]
        self.tls = tls
        if tls:
            command += ['--tls-cert', tls[0], '--tls-key', tls[1]]
        command += list(extra)
        env = dict(os.environ, WINDIR=os.path.join(build, 'samples/plant'))
        self.stderr = open(os.path.join(self.directory, 'stderr'), 'w+')
        self.process = subprocess.Popen(command, cwd=build, env=env, stdout=subprocess.PIPE, stderr=self.stderr,
                                        text=True)
        line = self._first_line(60)
        match = re.search(r'listening on (https?)://127\.0\.0\.1:(\d+)/', line or '')
        if not match:
            self.stop()
            raise AssertionError('the server did not start: ' + (line or '') + self.errors())
        self.port = int(match.group(2))
        self.origin = match.group(1) + '://127.0.0.1:' + match.group(2)

    def _first_line(self, timeout):
        import selectors
        selector = selectors.DefaultSelector()
        selector.register(self.process.stdout, selectors.EVENT_READ)
        if not selector.select(timeout):
            return None
        return self.process.stdout.readline()

    def errors(self):
        self.stderr.flush()
        self.stderr.seek(0)
        return self.stderr.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        # Workers end when the server's sockets close; what is left after a while is killed.
        wait_for('the workers to end', lambda: not self.workers(), timeout=10, fail=False)
        for pid in self.workers():
            os.kill(pid, signal.SIGKILL)
        errors = self.errors()
        self.process.stdout.close()
        self.stderr.close()
        shutil.rmtree(self.directory, ignore_errors=True)
        # The server and its workers run under the sanitizers in the test build: a report fails the test.
        if 'Sanitizer' in errors or 'runtime error' in errors:
            raise AssertionError('the server or a worker reported:\n' + errors)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def workers(self):
        """The process ids of the server's running workers."""
        pids = []
        for entry in os.listdir('/proc'):
            if not entry.isdigit():
                continue
            try:
                with open('/proc/%s/stat' % entry) as stat:
                    fields = stat.read().rsplit(')', 1)[1].split()
                with open('/proc/%s/cmdline' % entry, 'rb') as cmdline:
                    arguments = cmdline.read().split(b'\0')
            except OSError:
                continue
            if int(fields[1]) == self.process.pid and b'worker' in arguments and fields[0] != 'Z':
                pids.append(int(entry))
        return pids

    def worker_of(self, mimic):
        for pid in self.workers():
            with open('/proc/%d/cmdline' % pid, 'rb') as cmdline:
                arguments = cmdline.read().split(b'\0')
            if mimic.encode() in arguments:
                return pid
        return None

    # ---- HTTP ----
    def connection(self):
        if self.tls:
            import ssl
            context = ssl.create_default_context(cafile=self.tls[0])
            context.check_hostname = False
            return http.client.HTTPSConnection('127.0.0.1', self.port, timeout=30, context=context)
        return http.client.HTTPConnection('127.0.0.1', self.port, timeout=30)

    def request(self, method, path, body=None, headers=None):
        """(status, headers, body bytes)."""
        connection = self.connection()
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.headers, response.read()
        finally:
            connection.close()

    def sign_in(self, account):
        """The session cookie ("name=value") of a sign-in with (user, password)."""
        status, headers, _ = self.request('POST', '/login', 'user=%s&password=%s' % account,
                                          {'Content-Type': 'application/x-www-form-urlencoded'})
        if status != 303:
            raise AssertionError('sign-in refused: %d' % status)
        return headers['Set-Cookie'].split(';')[0]

    def session(self, cookie):
        status, _, body = self.request('GET', '/api/session', headers={'Cookie': cookie})
        assert status == 200, status
        return json.loads(body)


def png_size(data):
    """(width, height) of PNG bytes."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    return struct.unpack('>II', data[16:24])


def png_rgb(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlace."""
    width, height = png_size(data)
    at, idat, depth, colour = 8, b'', 8, 2
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            depth, colour, interlace = chunk[8], chunk[9], chunk[12]
            assert depth == 8 and colour in (2, 6) and interlace == 0, 'an unexpected kind of PNG'
        elif kind == b'IDAT':
            idat += chunk
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
    return width, height, rows


def render_reference(cycles, mimic='Plant', database='samples/plant/ri32.sqlite', modbus=False):
    """The renderer's PNG bytes of the mimic after that many poll cycles of the simulation (seed 1), or
    of the field bus."""
    out = tempfile.mkdtemp(prefix='webmimic-reference-')
    try:
        build = PROGRAMS.build
        command = [PROGRAMS.mimic, '--db', database, '--mimic', mimic, '--out', out]
        if modbus:
            command += ['--modbus', '--cycles', str(cycles)]
        elif cycles > 0:
            command += ['--simulate', str(cycles)]
        result = subprocess.run(command, cwd=build, env=dict(os.environ, WINDIR=os.path.join(build, 'samples/plant')),
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError('the renderer failed: ' + result.stderr)
        with open(os.path.join(out, mimic + '.png'), 'rb') as file:
            return file.read()
    finally:
        shutil.rmtree(out, ignore_errors=True)


def main():
    global PROGRAMS
    PROGRAMS = arguments()
    program = unittest.main(exit=False, verbosity=2)
    result = program.result
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIP)
    sys.exit(0 if result.wasSuccessful() else 1)
