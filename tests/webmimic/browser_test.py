#!/usr/bin/python3
"""The web host in a real browser: Debian's Chromium, headless, driven through WebDriver (chromedriver
and Selenium). One server on 127.0.0.1 for the whole class (a test that saves into the database has one of
its own, on a copy); every browser gets a profile of its own."""

import base64
import os
import shutil
import signal
import tempfile
import time
import unittest

import harness
from harness import OPERATOR, VIEWER, wait_for

CHROMIUM = shutil.which('chromium') or '/usr/bin/chromium'
CHROMEDRIVER = shutil.which('chromedriver') or '/usr/bin/chromedriver'

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.by import By
    MISSING = ''
except ImportError:
    MISSING = 'python3-selenium is not installed'
if not MISSING and not (os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)):
    MISSING = 'chromium and chromium-driver are not installed'

# Two pictures (data URLs) compared in the page: the number of pixels that differ, or -1 when their
# sizes differ.
COMPARE = '''
const [first, second, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const load = (url) => new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = reject;
    image.src = url;
});
const pixels = (image) => {
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, image.width, image.height).data;
};
Promise.all([load(first), load(second)]).then(([a, b]) => {
    if (a.width !== b.width || a.height !== b.height) { done(-1); return; }
    const [pa, pb] = [pixels(a), pixels(b)];
    let differ = 0;
    for (let i = 0; i < pa.length; i += 4)
        if (pa[i] !== pb[i] || pa[i + 1] !== pb[i + 1] || pa[i + 2] !== pb[i + 2]) ++differ;
    done(differ);
}, () => done(-2));
'''

# The canvas as the page shows it, with the poll cycle it shows: one step of the page's script, so the two
# belong together.
SNAPSHOT = 'return [window.webmimic.cycle, document.getElementById("mimic").toDataURL("image/png")]'

# The frame the server serves for the mimic, fetched by the page itself (it has the session), with the
# poll cycle it shows.
FETCH_PNG = '''
const done = arguments[arguments.length - 1];
fetch('/mimic/' + encodeURIComponent(arguments[0]) + '.png').then((r) => r.blob().then((blob) => {
    const reader = new FileReader();
    reader.onload = () => done([Number(r.headers.get('X-Mimic-Cycle')), reader.result]);
    reader.readAsDataURL(blob);
}), (e) => done([-1, 'error ' + e]));
'''


def data_url(png):
    return 'data:image/png;base64,' + base64.b64encode(png).decode()


@unittest.skipIf(MISSING, MISSING)
class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = harness.Server('--worker-linger', '2', interval=700)
        cls.browsers = []

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def tearDown(self):
        for browser in self.browsers:
            browser.quit()
        self.browsers.clear()

    def browser(self):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        profile = tempfile.mkdtemp(prefix='webmimic-chromium-')
        self.addCleanup(shutil.rmtree, profile, True)
        for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update', '--disable-sync',
                     '--user-data-dir=' + profile, '--window-size=1280,900'):
            options.add_argument(flag)
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            options.add_argument('--no-sandbox')  # Chromium will not start as root otherwise
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        driver.set_script_timeout(30)
        self.browsers.append(driver)
        return driver

    def signed_in(self, account, server=None):
        driver = self.browser()
        driver.get((server or self.server).origin + '/login')
        driver.find_element(By.ID, 'user').send_keys(account[0])
        driver.find_element(By.ID, 'password').send_keys(account[1])
        driver.find_element(By.CSS_SELECTOR, 'button[type=submit]').click()
        wait_for('the list of mimics', lambda: driver.current_url.endswith('/mimics'))
        return driver

    def state(self, driver):
        return driver.execute_script('return window.webmimic || null')

    def open_mimic(self, driver, name, via_list=False, server=None):
        if via_list:
            wait_for('the link to ' + name, lambda: driver.find_elements(By.LINK_TEXT, name))[0].click()
        else:
            driver.get((server or self.server).origin + '/view/' + name)
        wait_for(name + ' shown', lambda: (self.state(driver) or {}).get('frames', 0) >= 1 and
                 self.state(driver)['mimic'] == name)
        return self.state(driver)

    def tool(self, driver, text):
        return next(t for t in self.state(driver)['tools'] if t['text'] == text)

    # The mimic point (mimic units), scrolled into view, in the viewport's coordinates.
    def viewport_point(self, driver, x, y):
        return driver.execute_script('''
            const [x, y] = [arguments[0], arguments[1]];
            const zoom = window.webmimic.zoom;
            const scroller = document.getElementById('scroller');
            scroller.scrollLeft = (x + 0.5) * zoom - scroller.clientWidth / 2;
            scroller.scrollTop = (y + 0.5) * zoom - scroller.clientHeight / 2;
            const box = document.getElementById('mimic').getBoundingClientRect();
            return [Math.floor(box.left + (x + 0.5) * zoom), Math.floor(box.top + (y + 0.5) * zoom)];''', x, y)

    def pointer(self, driver):
        builder = ActionBuilder(driver)
        return builder, builder.pointer_action

    def canvas(self, driver):
        return driver.find_element(By.ID, 'mimic')

    def differing_pixels(self, driver, first, second):
        return driver.execute_async_script(COMPARE, first, second)

    def test_viewer_sees_the_renderers_pixels_and_live_values(self):
        driver = self.signed_in(VIEWER)
        first = self.open_mimic(driver, 'Plant', via_list=True)
        self.assertEqual((first['width'], first['height'], first['role']), (960, 600, 'viewer'))
        # The page's canvas against the renderer's PNG after as many poll cycles of the simulation.
        wait_for('a poll cycle', lambda: self.state(driver)['cycle'] >= 1)
        cycle, canvas = driver.execute_script(SNAPSHOT)
        self.assertEqual(self.differing_pixels(driver, canvas, data_url(harness.render_reference(cycle))), 0,
                         'canvas pixels that differ from the renderer at cycle %d' % cycle)
        # The server's frame too, which names its cycle.
        served_cycle, served = driver.execute_async_script(FETCH_PNG, 'Plant')
        self.assertGreaterEqual(served_cycle, cycle)
        self.assertEqual(self.differing_pixels(driver, served, data_url(harness.render_reference(served_cycle))), 0,
                         '/mimic/Plant.png pixels that differ from the renderer at cycle %d' % served_cycle)
        # Later cycles change values on the page, without a reload.
        driver.execute_script('window.notReloaded = true')
        before = self.state(driver)
        wait_for('two more cycles', lambda: self.state(driver)['cycle'] >= before['cycle'] + 2)
        after = self.state(driver)
        self.assertGreater(after['updates'], before['updates'])
        self.assertEqual(after['frames'], before['frames'], 'a whole frame came again')
        self.assertTrue(driver.execute_script('return window.notReloaded === true'))
        self.assertGreater(self.differing_pixels(driver, driver.execute_script(SNAPSHOT)[1], canvas), 0,
                           'nothing changed on the canvas')

    def test_tooltip_after_the_delay_at_any_zoom(self):
        driver = self.signed_in(VIEWER)
        state = self.open_mimic(driver, 'Plant')
        self.assertGreater(state['delays']['initial'], 0)
        tip = driver.find_element(By.ID, 'tip')
        for zoom, tool_text in ((1, '001:006 Plant'), (2, '001:007 Plant'), (0.5, '001:001 Plant')):
            driver.execute_script('document.getElementById("zoom").value = arguments[0];'
                                  'document.getElementById("zoom").dispatchEvent(new Event("input"))', zoom * 100)
            wait_for('zoom %s' % zoom, lambda: self.state(driver)['zoom'] == zoom)
            canvas = self.canvas(driver)
            self.assertAlmostEqual(canvas.size['width'], 960 * zoom, delta=1)
            tool = self.tool(driver, tool_text)
            x, y = self.viewport_point(driver, tool['x'] + tool['w'] // 2, tool['y'] + tool['h'] // 2)
            builder, mouse = self.pointer(driver)
            mouse.move_to_location(x, y)
            mouse.move_to_location(x + 1, y)
            builder.perform()
            wait_for('the tooltip of ' + tool_text, lambda: tip.is_displayed() and tip.text == tool_text,
                     timeout=5)
            x, y = self.viewport_point(driver, 2, 2)
            builder, mouse = self.pointer(driver)
            mouse.move_to_location(x, y)
            builder.perform()
            wait_for('the tooltip gone', lambda: not tip.is_displayed(), timeout=5)

    def test_double_click_opens_the_link_and_back_returns(self):
        driver = self.signed_in(VIEWER)
        self.open_mimic(driver, 'Plant')
        pack = next(t for t in self.state(driver)['tools'] if t.get('link'))
        self.assertEqual(pack['link'], 'Pack')
        x, y = self.viewport_point(driver, pack['x'] + 20, pack['y'] + 20)
        builder, mouse = self.pointer(driver)
        mouse.move_to_location(x, y)
        mouse.double_click()
        builder.perform()
        wait_for('the linked mimic', lambda: driver.current_url.endswith('/view/Pack'))
        state = wait_for('Pack shown', lambda: (self.state(driver) or {}).get('frames') and self.state(driver))
        self.assertEqual((state['mimic'], state['width'], state['height']), ('Pack', 540, 270))
        driver.back()
        wait_for('back on Plant', lambda: driver.current_url.endswith('/view/Plant'))
        wait_for('Plant live again', lambda: (self.state(driver) or {}).get('mimic') == 'Plant' and
                 self.state(driver)['connection'] == 'live' and self.state(driver)['frames'] >= 1)

    def drag(self, driver, tool, dx, dy, while_held=None):
        x, y = self.viewport_point(driver, tool['x'] + 8, tool['y'] + 8)
        builder, mouse = self.pointer(driver)
        mouse.move_to_location(x, y)
        mouse.click_and_hold()
        for step in range(1, 6):
            mouse.move_to_location(x + dx * step // 5, y + dy * step // 5)
            mouse.pause(0.05)
        builder.perform()
        if while_held:
            while_held()
        builder, mouse = self.pointer(driver)
        mouse.move_to_location(x + dx, y + dy)
        mouse.release()
        builder.perform()

    def test_viewer_drag_is_refused_operator_drag_is_seen_by_others(self):
        # On Pack, so that Plant stays as the renderer draws it.
        viewer = self.signed_in(VIEWER)
        self.open_mimic(viewer, 'Pack')
        view = self.tool(viewer, '001:006 Pack')
        self.drag(viewer, view, 40, 20)
        wait_for('the refusal', lambda: self.state(viewer)['refused'] >= 1)
        time.sleep(1)
        self.assertEqual(self.tool(viewer, '001:006 Pack'), view, 'the viewer moved a view')

        operator = self.signed_in(OPERATOR)
        self.open_mimic(operator, 'Pack')

        # While the button is held the poll cycles wait, and the others see the tracker's frame follow
        # the mouse; nothing has moved yet.
        def held():
            time.sleep(0.3)  # an update of the cycle before the press may still be on its way
            before = self.state(viewer)
            builder, mouse = self.pointer(operator)
            mouse.move_by(-5, 5)
            builder.perform()
            time.sleep(2.5)  # more than three poll intervals
            now = self.state(viewer)
            self.assertEqual(now['cycle'], before['cycle'])
            self.assertGreater(now['sequence'], before['sequence'])
            self.assertEqual(self.tool(viewer, '001:006 Pack'), view)

        self.drag(operator, self.tool(operator, '001:006 Pack'), 10, 20, while_held=held)
        moved = wait_for('the other session sees the move', lambda: next(
            (t for t in self.state(viewer)['tools'] if t['text'] == '001:006 Pack' and t['y'] != view['y']), None))
        self.assertAlmostEqual(moved['x'] - view['x'], 10, delta=4)
        self.assertAlmostEqual(moved['y'] - view['y'], 20, delta=4)
        # Both pages show the server's frame of the same cycle.
        for _ in range(10):
            cycle, served = viewer.execute_async_script(FETCH_PNG, 'Pack')
            shown = [b.execute_script(SNAPSHOT) for b in (viewer, operator)]
            if all(c == cycle for c, _ in shown):
                break
        self.assertEqual([self.differing_pixels(viewer, served, canvas) for c, canvas in shown], [0, 0])

    def test_an_operator_saves_a_drag_with_the_page_and_sees_it_after_a_reload(self):
        # On a copy of the database, with a server of its own: the class's server shows the build's.
        directory = tempfile.mkdtemp(prefix='webmimic-save-')
        self.addCleanup(shutil.rmtree, directory, True)
        server = harness.Server('--worker-linger', '2', interval=700, database=harness.sample_copy(directory))
        self.addCleanup(server.stop)
        driver = self.signed_in(OPERATOR, server)
        self.open_mimic(driver, 'Pack', server=server)
        save, unsaved = driver.find_element(By.ID, 'save'), driver.find_element(By.ID, 'unsaved')
        self.assertEqual((save.is_displayed(), save.is_enabled(), unsaved.is_displayed()), (True, False, False))
        view = self.tool(driver, '001:006 Pack')
        self.drag(driver, view, 10, 20)
        wait_for('the page to show unsaved changes', lambda: unsaved.is_displayed() and save.is_enabled())
        moved = self.tool(driver, '001:006 Pack')
        self.assertNotEqual((moved['x'], moved['y']), (view['x'], view['y']))
        save.click()
        wait_for('the save', lambda: self.state(driver)['notice'].startswith('Saved the places of 1 parameter view'))
        wait_for('no unsaved changes', lambda: not unsaved.is_displayed())
        self.assertFalse(save.is_enabled())
        # The worker goes, so that the reloaded page shows the mimic as the database holds it now.
        os.kill(server.worker_of('Pack'), signal.SIGKILL)
        driver.refresh()
        self.open_mimic(driver, 'Pack', server=server)
        self.assertEqual(self.tool(driver, '001:006 Pack'), moved)
        self.assertFalse(driver.find_element(By.ID, 'unsaved').is_displayed())
        self.assertTrue(driver.find_element(By.ID, 'revert').is_enabled())  # the save can be reverted

    def test_two_browsers_on_two_mimics_and_a_worker_that_dies(self):
        plant = self.signed_in(OPERATOR)
        pack = self.signed_in(VIEWER)
        self.open_mimic(plant, 'Plant')
        self.open_mimic(pack, 'Pack')
        for driver in (plant, pack):
            start = self.state(driver)['cycle']
            wait_for('cycles on ' + self.state(driver)['mimic'], lambda: self.state(driver)['cycle'] > start)
        self.assertTrue(self.server.worker_of('Plant') and self.server.worker_of('Pack'))
        self.assertNotEqual(self.server.worker_of('Plant'), self.server.worker_of('Pack'))
        # The Pack worker dies: its page reconnects by itself to a new worker; Plant goes on.
        dead = self.server.worker_of('Pack')
        frames = self.state(pack)['frames']
        os.kill(dead, signal.SIGKILL)
        wait_for('the page back with a new worker', lambda: self.state(pack)['frames'] > frames and
                 self.state(pack)['connection'] == 'live')
        self.assertNotIn(self.server.worker_of('Pack'), (None, dead))
        start = self.state(plant)['cycle']
        wait_for('Plant still live', lambda: self.state(plant)['cycle'] > start)


if __name__ == '__main__':
    harness.main()
