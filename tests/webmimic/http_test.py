#!/usr/bin/python3
"""The web host without a browser: sign-in, sessions, anti-forgery tokens, roles, the fixed endpoints,
bad input, paths that try to reach files, TLS, the account commands, the workers' life and the
operators' layout saves. Servers listen on 127.0.0.1 on a free port and are stopped by the tests."""

import json
import os
import shutil
import signal
import socket
import sqlite3
import ssl
import subprocess
import tempfile
import time
import unittest

import harness
from harness import OPERATOR, VIEWER, wait_for

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'webmimic', 'page')
FORM = {'Content-Type': 'application/x-www-form-urlencoded'}


def post(server, cookie, path, body='', csrf=None):
    """(status, headers, body) of a POST with the session and, when given, the anti-forgery token."""
    headers = {'Cookie': cookie, 'Content-Type': 'application/json'}
    if csrf is not None:
        headers['X-CSRF-Token'] = csrf
    return server.request('POST', path, body, headers)


def websocket_status(server, path, headers):
    """The status of a WebSocket upgrade request."""
    connection = server.connection()
    try:
        connection.request('GET', path, headers=dict({'Connection': 'Upgrade', 'Upgrade': 'websocket',
                                                      'Sec-WebSocket-Version': '13',
                                                      'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ=='}, **headers))
        return connection.getresponse().status
    finally:
        connection.close()


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = harness.Server('--worker-linger', '1', interval=300)
        cls.operator = cls.server.sign_in(OPERATOR)
        cls.viewer = cls.server.sign_in(VIEWER)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def get(self, path, cookie=None, headers=None):
        return self.server.request('GET', path, headers=dict({'Cookie': cookie} if cookie else {}, **(headers or {})))

    def post_input(self, cookie, event, csrf=None, mimic='Plant', action='input'):
        return post(self.server, cookie, '/api/mimic/%s/%s' % (mimic, action), json.dumps(event), csrf)

    def test_every_api_needs_a_valid_session(self):
        forged = 'webmimic_session=' + 'ab' * 32
        for cookie in (None, forged, 'webmimic_session=../../etc', 'webmimic_session=' + 'AB' * 32):
            for method, path in (('GET', '/api/mimics'), ('GET', '/api/session'), ('GET', '/mimic/Plant.png'),
                                 ('POST', '/api/mimic/Plant/input'), ('GET', '/assets/view.js')):
                headers = {'Cookie': cookie} if cookie else {}
                status, response_headers, _ = self.server.request(method, path, '{}', headers)
                self.assertEqual(status, 401, '%s %s with %s' % (method, path, cookie))
                self.assertIsNone(response_headers['Set-Cookie'])
            self.assertEqual(websocket_status(self.server, '/ws/Plant', {'Cookie': cookie} if cookie else {}), 401)
        # Pages send the browser to the sign-in page instead.
        status, headers, _ = self.get('/view/Plant', forged)
        self.assertEqual((status, headers['Location']), (303, '/login'))
        # The sign-in page and its style sheet need none.
        self.assertEqual(self.get('/login')[0], 200)
        self.assertEqual(self.get('/assets/style.css')[0], 200)

    def test_sign_in_cookie_and_sign_out(self):
        status, headers, _ = self.server.request('POST', '/login', 'user=vera&password=viewer-secret-1', FORM)
        self.assertEqual((status, headers['Location']), (303, '/mimics'))
        cookie = headers['Set-Cookie']
        for attribute in ('HttpOnly', 'SameSite=Strict', 'Path=/'):
            self.assertIn(attribute, cookie)
        self.assertNotIn('Secure', cookie)  # plain HTTP on loopback
        session = cookie.split(';')[0]
        csrf = self.server.session(session)['csrf']
        self.assertEqual(self.server.request('POST', '/logout', '', {'Cookie': session})[0], 403)
        self.assertEqual(self.server.request('POST', '/logout', '', {'Cookie': session, 'X-CSRF-Token': csrf})[0], 303)
        self.assertEqual(self.get('/api/mimics', session)[0], 401)

    def test_fixed_endpoints(self):
        status, headers, body = self.get('/api/mimics', self.viewer)
        self.assertEqual((status, headers['Content-Type'], json.loads(body)), (200, 'application/json', ['Pack', 'Plant']))
        status, headers, body = self.get('/mimic/Plant.png', self.viewer)
        self.assertEqual((status, headers['Content-Type']), (200, 'image/png'))
        self.assertEqual(harness.png_size(body), (960, 600))
        self.assertTrue(headers['X-Mimic-Cycle'].isdigit())
        self.assertEqual(harness.png_size(self.get('/mimic/Pack.png', self.viewer)[2]), (540, 270))

    def test_unknown_mimics_get_404(self):
        csrf = self.server.session(self.operator)['csrf']
        for path in ('/mimic/Nowhere.png', '/view/Nowhere', '/mimic/plant.png', '/mimic/Plant%20.png'):
            self.assertEqual(self.get(path, self.operator)[0], 404, path)
        self.assertEqual(self.post_input(self.operator, {'t': 'click', 'x': 1, 'y': 1}, csrf, 'Nowhere')[0], 404)
        self.assertEqual(websocket_status(self.server, '/ws/Nowhere', {'Cookie': self.operator}), 404)

    def test_state_changes_need_the_token_and_the_operator_role(self):
        csrf = self.server.session(self.operator)['csrf']
        click = {'t': 'click', 'x': 100, 'y': 300}
        # An event, a layout save and a layout revert alike (this server's database is the build's: none
        # of them may get through).
        for action in ('input', 'save', 'revert'):
            self.assertEqual(self.post_input(self.operator, click, action=action)[0], 403, action)
            self.assertEqual(self.post_input(self.operator, click, 'f' * 64, action=action)[0], 403, action)
            self.assertEqual(self.post_input(self.operator, click, self.server.session(self.viewer)['csrf'],
                                             action=action)[0], 403, action)
            status, _, body = self.post_input(self.viewer, click, self.server.session(self.viewer)['csrf'],
                                              action=action)
            self.assertEqual(status, 403, action)
            self.assertIn(b'only operators', body)
            # A state change from another site is refused even with the token.
            headers = {'Cookie': self.operator, 'X-CSRF-Token': csrf, 'Origin': 'http://evil.example'}
            self.assertEqual(self.server.request('POST', '/api/mimic/Plant/' + action, json.dumps(click),
                                                 headers)[0], 403, action)
        status, _, body = self.post_input(self.operator, click, csrf)
        self.assertEqual((status, json.loads(body)['t']), (200, 'clicked'))
        # Reading the layout back changes nothing: viewers may.
        status, _, body = self.get('/api/mimic/Plant/layout', self.viewer)
        self.assertEqual((status, json.loads(body)['unsaved']), (200, False))

    def test_bad_input_gets_400_and_changes_nothing(self):
        csrf = self.server.session(self.operator)['csrf']
        before = json.loads(self.get('/api/session', self.operator)[2])
        for event in ({'t': 'click', 'x': 960, 'y': 10}, {'t': 'click', 'x': -1, 'y': 10}, {'t': 'click', 'x': 5},
                      {'t': 'click', 'x': 1.5, 'y': 2}, {'t': 'teleport', 'x': 1, 'y': 1},
                      {'t': 'click', 'x': 1, 'y': 1, 'evil': 1}, {'t': 'drag', 'x': 60, 'y': 300, 'to': [2000, 0]},
                      {'t': 'drag', 'x': 60, 'y': 300, 'to': 'far'}, [1, 2], 'click'):
            status, _, body = self.post_input(self.operator, event, csrf)
            self.assertEqual(status, 400, event)
            self.assertIn('error', json.loads(body))
        # Coordinates of Pack's size: inside Plant, outside Pack.
        self.assertEqual(self.post_input(self.operator, {'t': 'click', 'x': 600, 'y': 10}, csrf, 'Pack')[0], 400)
        self.assertEqual(json.loads(self.get('/api/session', self.operator)[2]), before)

    def test_operator_drag_over_http_moves_the_view(self):
        csrf = self.server.session(self.operator)['csrf']
        status, _, body = self.post_input(self.operator, {'t': 'drag', 'x': 30, 'y': 50, 'to': [32, 51]}, csrf, 'Pack')
        self.assertEqual((status, json.loads(body)), (200, {'t': 'dragged', 'moved': False}))
        before = self.get('/mimic/Pack.png', self.operator)[2]
        status, _, body = self.post_input(self.operator, {'t': 'drag', 'x': 30, 'y': 50, 'to': [40, 30]}, csrf,
                                          'Pack')
        self.assertEqual(status, 200)
        self.assertTrue(json.loads(body)['moved'], body)
        self.assertNotEqual(self.get('/mimic/Pack.png', self.operator)[2], before)

    def test_paths_never_reach_a_file(self):
        secret = b'root:'
        for path in ('/assets/../../../../etc/passwd', '/assets/%2e%2e/%2e%2e/etc/passwd',
                     '/assets/..%2f..%2f..%2fetc%2fpasswd', '/assets/%2e%2e%2fREADME.md', '/../../etc/passwd',
                     '//etc/passwd', '/assets/view.js%00.html', '/assets/%00', '/assets/view.js/', '/assets/',
                     '/assets/VIEW.JS', '/assets/login.html', '/mimic/..%2fPlant.png', '/mimic/%2e%2e.png',
                     '/view/..%2f..%2fetc%2fpasswd', '/assets/%c0%ae%c0%ae/etc/passwd', '/api/../etc/passwd',
                     '/assets/view.js?../../etc/passwd'):
            status, _, body = self.get(path, self.operator)
            if path == '/assets/view.js?../../etc/passwd':
                self.assertEqual(status, 200)  # the query is no part of the file's name
            else:
                self.assertIn(status, (400, 404), path)
            self.assertNotIn(secret, body, path)
        # What is served is exactly the compiled-in files.
        for name in ('view.js', 'mimics.js', 'style.css'):
            with open(os.path.join(PAGE, name), 'rb') as file:
                self.assertEqual(self.get('/assets/' + name, self.operator)[2], file.read(), name)
        # A request that is no HTTP at all gets an answer and closes.
        with socket.create_connection(('127.0.0.1', self.server.port), timeout=10) as raw:
            raw.sendall(b'\x16\x03\x01\x00\x05hello\r\n\r\n')
            self.assertTrue(raw.recv(100).startswith(b'HTTP/1.1 400'))

    def test_workers_start_with_the_first_viewer_and_stop_after_the_last(self):
        self.assertEqual(self.get('/mimic/Pack.png', self.viewer)[0], 200)
        self.assertIsNotNone(self.server.worker_of('Pack'))
        wait_for('the Pack worker to stop', lambda: self.server.worker_of('Pack') is None, timeout=20)


def pack_rows(database):
    """Where Pack's parameter view and its views stand in the database: the rows a layout save writes."""
    with sqlite3.connect(database) as db:
        return (db.execute('SELECT address, type_name, pos_x, pos_y FROM PARMVIEW WHERE mimic = ? ORDER BY 1, 2',
                           ('Pack',)).fetchall(),
                db.execute('SELECT address, pos_x, pos_y, view_no, offset_x, offset_y FROM DERODE WHERE mimic = ? '
                           'ORDER BY 1, 4', ('Pack',)).fetchall())


def dump(database):
    """Every row of every table, texts as the bytes they are (the database's code page)."""
    with sqlite3.connect(database) as db:
        db.text_factory = bytes
        tables = [name.decode() for name, in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        return {table: db.execute('SELECT * FROM "%s" ORDER BY rowid' % table).fetchall() for table in tables}


class LayoutSaveTest(unittest.TestCase):
    """An operator's drag saved into (a copy of) the plant database, read back by the library after the worker
    started again, and reverted; refused when someone else changed the mimic; a failed save writes nothing."""

    DRAG = {'t': 'drag', 'x': 30, 'y': 50, 'to': [40, 30]}  # Pack's one parameter view, 10 right and 20 up

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix='webmimic-layout-')
        self.addCleanup(shutil.rmtree, self.directory, True)
        self.database = harness.sample_copy(self.directory)
        self.stored = pack_rows(self.database)
        self.server = harness.Server('--worker-linger', '30', interval=300, database=self.database)
        self.addCleanup(self.server.stop)
        self.cookie = self.server.sign_in(OPERATOR)
        self.csrf = self.server.session(self.cookie)['csrf']

    def act(self, action, body=''):
        status, _, answer = post(self.server, self.cookie, '/api/mimic/Pack/' + action, body, self.csrf)
        return status, json.loads(answer)

    def drag(self):
        status, answer = self.act('input', json.dumps(self.DRAG))
        self.assertEqual((status, answer['moved']), (200, True), answer)

    def layout(self):
        status, _, body = self.server.request('GET', '/api/mimic/Pack/layout', headers={'Cookie': self.cookie})
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def place(self):
        """Pack's parameter view as the library reads it back: (x, y, views)."""
        layout = self.layout()
        self.assertEqual(layout['errors'], [])
        (view,) = layout['parmViews']
        return view['x'], view['y'], view['views']

    def frame_is_rendered_from(self, database):
        """The served frame (once it shows values) equals the renderer's of database after as many poll
        cycles."""
        def frame():
            status, headers, png = self.server.request('GET', '/mimic/Pack.png', headers={'Cookie': self.cookie})
            return (headers, png) if status == 200 and int(headers['X-Mimic-Cycle']) >= 1 else None
        headers, png = wait_for('a frame with values', frame, step=0.1)
        reference = harness.render_reference(int(headers['X-Mimic-Cycle']), mimic='Pack', database=database)
        return harness.png_rgb(png) == harness.png_rgb(reference)

    def restart_worker(self):
        old = self.server.worker_of('Pack')
        os.kill(old, signal.SIGKILL)
        # Requests that reach the dead worker get 503 until the server has dropped it.
        wait_for('a new worker', lambda: self.server.request('GET', '/api/mimic/Pack/layout',
                                                             headers={'Cookie': self.cookie})[0] == 200, step=0.2)
        self.assertNotIn(self.server.worker_of('Pack'), (None, old))

    def test_a_saved_drag_is_what_the_next_worker_shows(self):
        before = self.place()
        self.drag()
        moved = self.place()
        self.assertEqual((moved[0] - before[0], moved[1] - before[1]), (10, -20))
        self.assertTrue(self.layout()['unsaved'])
        self.assertEqual(pack_rows(self.database), self.stored, 'a drag alone wrote to the database')
        status, answer = self.act('save')
        self.assertEqual((status, answer['t'], answer['parmViews']), (200, 'saved', 1), answer)
        self.assertEqual((self.layout()['unsaved'], self.layout()['revert']), (False, True))
        parm_views, views = pack_rows(self.database)
        self.assertEqual(parm_views, [('001:006', 'PackCtl-4', moved[0], moved[1])])
        self.assertEqual({(x, y) for _, x, y, *_ in views}, {moved[:2]})
        # A worker started afresh builds the mimic from the database: the library reads the saved place
        # back, and the frame is the renderer's of the saved database, not of the one before.
        self.restart_worker()
        self.assertEqual(self.place(), moved)
        self.assertFalse(self.layout()['unsaved'])
        self.assertTrue(self.frame_is_rendered_from(self.database))
        original = harness.sample_copy(tempfile.mkdtemp(dir=self.directory))
        self.assertFalse(self.frame_is_rendered_from(original))
        # Saving again with nothing moved writes nothing.
        status, answer = self.act('save')
        self.assertEqual((status, answer['parmViews']), (200, 0), answer)
        self.assertIn('nothing to save', answer['message'])

    def test_revert_drops_unsaved_drags_and_then_brings_back_the_layout_before_the_save(self):
        before = self.place()
        status, answer = self.act('revert')
        self.assertEqual((status, answer['parmViews']), (200, 0), answer)
        self.assertIn('nothing to revert', answer['message'])
        # Unsaved drags: dropped, and the mimic built again as stored.
        self.drag()
        status, answer = self.act('revert')
        self.assertEqual((status, answer['t']), (200, 'reverted'), answer)
        self.assertEqual(self.place(), before)
        self.assertFalse(self.layout()['unsaved'])
        # A saved drag: the layout before the save comes back into the database and onto the mimic.
        self.drag()
        self.assertEqual(self.act('save')[0], 200)
        status, answer = self.act('revert')
        self.assertEqual((status, answer['t'], answer['parmViews']), (200, 'reverted', 1), answer)
        self.assertEqual(pack_rows(self.database), self.stored)
        self.assertEqual(self.place(), before)
        self.assertEqual((self.layout()['unsaved'], self.layout()['revert']), (False, False))
        self.assertTrue(self.frame_is_rendered_from(self.database))

    def test_a_save_is_refused_after_another_writer_and_a_failed_save_writes_nothing(self):
        self.drag()
        # Someone else changes the mimic's rows: the save is refused and writes nothing.
        with sqlite3.connect(self.database) as db:
            db.execute("UPDATE PARMVIEW SET title = 'Pack one' WHERE mimic = 'Pack'")
        changed = dump(self.database)
        status, answer = self.act('save')
        self.assertEqual((status, answer['t']), (409, 'refused'), answer)
        self.assertIn('was changed', answer['error'])
        self.assertEqual(dump(self.database), changed)
        # A revert drops the drag and shows the mimic as it is stored now; saves work again.
        self.assertEqual(self.act('revert')[0], 200)
        self.drag()
        # A write that fails half-way: nothing of the save stays.
        with sqlite3.connect(self.database) as db:
            db.execute("CREATE TRIGGER injected BEFORE UPDATE ON DERODE WHEN NEW.view_no = 7 "
                       "BEGIN SELECT RAISE(ABORT, 'injected write error'); END")
        before = dump(self.database)
        status, answer = self.act('save')
        self.assertEqual((status, answer['t']), (500, 'failed'), answer)
        self.assertIn('injected write error', answer['error'])
        self.assertIn('nothing was saved', answer['error'])
        self.assertEqual(dump(self.database), before)
        self.assertTrue(self.layout()['unsaved'])


class SignInLimitTest(unittest.TestCase):
    def test_wrong_passwords_get_401_then_429(self):
        with harness.Server() as server:
            status, headers, body = server.request('POST', '/login', 'user=otto&password=wrong-password', FORM)
            self.assertEqual(status, 401)
            self.assertIsNone(headers['Set-Cookie'])
            self.assertIn(b'Wrong user name or password', body)
            status, headers, _ = server.request('POST', '/login', 'user=nobody&password=whatever-it-is', FORM)
            self.assertEqual(status, 401)
            self.assertIsNone(headers['Set-Cookie'])
            # Seven more failures make nine in the window; the tenth attempt is refused, even with the
            # right password, and says when to come back.
            statuses = [server.request('POST', '/login', 'user=otto&password=guess%d' % i, FORM)[0] for i in range(7)]
            self.assertEqual(statuses, [401] * 7)
            status, headers, _ = server.request('POST', '/login', 'user=otto&password=operator-secret-1', FORM)
            self.assertEqual(status, 429)
            self.assertGreater(int(headers['Retry-After']), 0)
            self.assertIsNone(headers['Set-Cookie'])


class SessionEndTest(unittest.TestCase):
    def test_idle_and_absolute_expiry(self):
        with harness.Server('--session-idle', '2', '--session-max', '4') as server:
            idle = server.sign_in(VIEWER)
            busy = server.sign_in(OPERATOR)
            uses = []
            for _ in range(3):  # in use every second: past the idle time, not yet at the absolute age
                time.sleep(1)
                uses.append(server.request('GET', '/api/mimics', headers={'Cookie': busy})[0])
            self.assertEqual(uses, [200] * 3)
            for path in ('/api/mimics', '/api/session', '/mimic/Plant.png'):
                self.assertEqual(server.request('GET', path, headers={'Cookie': idle})[0], 401, path)
            self.assertEqual(websocket_status(server, '/ws/Plant', {'Cookie': idle}), 401)
            time.sleep(1.5)
            self.assertEqual(server.request('GET', '/api/mimics', headers={'Cookie': busy})[0], 401)

class ModbusTest(unittest.TestCase):
    def test_values_over_the_field_bus_as_the_renderer_reads_them(self):
        if not harness.plantsim():
            self.skipTest('plantsim, the Modbus peer of the sample plant, is not built')
        build = harness.PROGRAMS.build
        plantsim = subprocess.Popen([harness.PROGRAMS.plantsim, '--db', os.path.join(build, 'samples/plant/ri32.sqlite'),
                                     '--listen', '127.0.0.1:0', '--cycle', '4'], stdout=subprocess.PIPE, text=True)
        directory = tempfile.mkdtemp(prefix='webmimic-modbus-')
        try:
            line = plantsim.stdout.readline()
            self.assertIn('127.0.0.1:', line)
            database = harness.sample_copy(directory)
            with sqlite3.connect(database) as db:
                db.execute('UPDATE MBDEVICE SET port = ?', (line.strip().rsplit(':', 1)[1],))
            with harness.Server(database=database, values=('--modbus',), interval=300) as server:
                cookie = server.sign_in(VIEWER)
                def frame():
                    status, headers, body = server.request('GET', '/mimic/Plant.png', headers={'Cookie': cookie})
                    return body if status == 200 and int(headers['X-Mimic-Cycle']) >= 2 else None
                served = wait_for('two poll cycles over the field bus', frame, timeout=60, step=0.3)
            # Plantsim holds one cycle, so every poll answers alike: the renderer's frame after one poll.
            reference = harness.render_reference(1, database=database, modbus=True)
            self.assertEqual(harness.png_rgb(served), harness.png_rgb(reference))
            self.assertNotEqual(harness.png_rgb(served), harness.png_rgb(harness.render_reference(0)))
        finally:
            plantsim.terminate()
            plantsim.wait(10)
            plantsim.stdout.close()
            shutil.rmtree(directory, ignore_errors=True)


class TlsTest(unittest.TestCase):
    def test_https_with_secure_cookie_and_no_plain_http(self):
        directory = tempfile.mkdtemp(prefix='webmimic-tls-')
        cert, key = os.path.join(directory, 'cert.pem'), os.path.join(directory, 'key.pem')
        subprocess.run(['openssl', 'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
                        '-nodes', '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
                        '-keyout', key, '-out', cert], check=True, capture_output=True, timeout=60)
        with harness.Server(tls=(cert, key)) as server:
            self.assertTrue(server.origin.startswith('https://'))
            status, headers, _ = server.request('POST', '/login', 'user=otto&password=operator-secret-1', FORM)
            self.assertEqual(status, 303)
            self.assertIn('Secure', headers['Set-Cookie'])
            self.assertIn('max-age', headers['Strict-Transport-Security'])
            with socket.create_connection(('127.0.0.1', server.port), timeout=10) as raw:
                raw.sendall(b'GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
                self.assertFalse(raw.recv(100).startswith(b'HTTP/1.1 200'))


class CommandLineTest(unittest.TestCase):
    def run_webmimic(self, *args, stdin=''):
        return subprocess.run([harness.PROGRAMS.webmimic, *args], input=stdin, capture_output=True, text=True,
                              timeout=60)

    def test_other_addresses_need_tls(self):
        # 192.0.2.1 is a documentation address: the server refuses before it binds anything.
        result = self.run_webmimic('--db', 'x.sqlite', '--users', 'users', '--simulate', '--listen', '192.0.2.1:8080')
        self.assertEqual(result.returncode, 2)
        self.assertIn('without TLS', result.stderr)
        result = self.run_webmimic('--db', 'x.sqlite', '--users', 'users', '--listen', '127.0.0.1:8080')
        self.assertEqual(result.returncode, 2)
        self.assertIn('--simulate', result.stderr)

    def test_user_commands(self):
        with tempfile.TemporaryDirectory() as directory:
            users = os.path.join(directory, 'users')
            add = ('user', 'add', '--users', users)
            self.assertEqual(self.run_webmimic(*add, 'ann', '--role', 'operator', stdin='long-enough-pw\n').returncode, 0)
            self.assertEqual(os.stat(users).st_mode & 0o777, 0o600)
            with open(users) as file:
                text = file.read()
            self.assertNotIn('long-enough-pw', text)
            self.assertIn('ann:operator:$argon2id$', text)
            refused = (self.run_webmimic(*add, 'ann', '--role', 'viewer', stdin='another-password\n'),
                       self.run_webmimic(*add, 'bob', '--role', 'viewer', stdin='short\n'),
                       self.run_webmimic(*add, 'bob', '--role', 'viewer', stdin=''),
                       self.run_webmimic(*add, 'b/b', '--role', 'viewer', stdin='long-enough-pw\n'),
                       self.run_webmimic(*add, 'bob', '--role', 'admin', stdin='long-enough-pw\n'))
            self.assertEqual([r.returncode != 0 for r in refused], [True] * 5)
            self.assertEqual(self.run_webmimic(*add, 'bob', '--role', 'viewer', stdin='long-enough-pw\n').returncode, 0)
            listed = self.run_webmimic('user', 'list', '--users', users)
            self.assertEqual(listed.stdout, 'ann operator\nbob viewer\n')
            self.assertEqual(self.run_webmimic('user', 'remove', '--users', users, 'ann').returncode, 0)
            self.assertNotEqual(self.run_webmimic('user', 'remove', '--users', users, 'ann').returncode, 0)
            self.assertEqual(self.run_webmimic('user', 'list', '--users', users).stdout, 'bob viewer\n')

    def test_an_account_removed_while_the_server_runs_cannot_go_on(self):
        with harness.Server() as server:
            cookie = server.sign_in(OPERATOR)
            self.assertEqual(server.request('GET', '/api/mimics', headers={'Cookie': cookie})[0], 200)
            result = self.run_webmimic('user', 'remove', '--users', server.users, OPERATOR[0])
            self.assertEqual(result.returncode, 0, result.stderr)
            # The file is read again at the next sign-in, which ends the removed account's sessions.
            server.sign_in(VIEWER)
            self.assertEqual(server.request('GET', '/api/mimics', headers={'Cookie': cookie})[0], 401)


if __name__ == '__main__':
    harness.main()
