'use strict';
// One live mimic: the frame on a canvas at its own scale, the updates the server sends drawn into it
// where they belong, the page's zoom, tooltips from the library's tools, links, and an operator's
// clicks and drags sent to the server, which carries them out for everyone who views the mimic, and
// their save of the layout into the plant database (or its revert).
(() => {
    const name = decodeURIComponent(location.pathname.slice('/view/'.length));
    const canvas = document.getElementById('mimic');
    const context = canvas.getContext('2d', { alpha: false });
    const scroller = document.getElementById('scroller');
    const tip = document.getElementById('tip');
    const stateLabel = document.getElementById('state');
    const noticeBox = document.getElementById('notice');

    // What the page shows, for people and for scripts that drive it.
    const state = {
        mimic: name, width: 0, height: 0, cycle: 0, sequence: 0, frames: 0, updates: 0,
        tools: [], delays: { initial: 500, autopop: 5000, reshow: 100 }, role: '', user: '',
        zoom: 1, connection: 'connecting', tipText: '', notice: '', noticeKind: '', refused: 0, busy: 0,
        unsaved: false, canRevert: false,
    };
    window.webmimic = state;

    const kMinZoom = 0.5;
    const kMaxZoom = 4;
    const kDragThreshold = 3; // mimic units the mouse moves with the button down before a drag starts

    document.getElementById('name').textContent = name;
    document.title = name + ' - plant mimics';

    let csrf = '';
    let socket = null;
    let retryDelay = 500;
    let retryTimer = 0;
    let failed = false;
    let leaving = false;

    // ---- notices and the connection state ----
    let noticeTimer = 0;
    // kind 'error': what went wrong stays longer, and in red.
    const notice = (text, kind = 'info') => {
        state.notice = text;
        state.noticeKind = kind;
        noticeBox.textContent = text;
        noticeBox.className = 'notice ' + kind;
        noticeBox.hidden = false;
        clearTimeout(noticeTimer);
        noticeTimer = setTimeout(() => { noticeBox.hidden = true; }, kind === 'error' ? 15000 : 4000);
    };
    noticeBox.addEventListener('click', () => { noticeBox.hidden = true; });
    const setConnection = (text, kind) => {
        state.connection = kind;
        stateLabel.textContent = text;
        stateLabel.className = 'state ' + kind;
    };

    // ---- the frame ----
    let drawing = Promise.resolve();
    const readUpdate = (buffer) => {
        const view = new DataView(buffer);
        if (buffer.byteLength < 20 || view.getUint8(0) !== 0x55) return null;
        const update = {
            whole: (view.getUint8(1) & 1) !== 0, sequence: view.getUint32(4, true), cycle: view.getUint32(8, true),
            rects: [],
        };
        const count = view.getUint16(2, true);
        let at = 20;
        for (let i = 0; i < count; ++i) {
            if (at + 12 > buffer.byteLength) return null;
            const rect = {
                x: view.getUint16(at, true), y: view.getUint16(at + 2, true),
                w: view.getUint16(at + 4, true), h: view.getUint16(at + 6, true),
            };
            const length = view.getUint32(at + 8, true);
            at += 12;
            if (at + length > buffer.byteLength) return null;
            rect.png = new Blob([new Uint8Array(buffer, at, length)], { type: 'image/png' });
            at += length;
            update.rects.push(rect);
        }
        return update;
    };
    const decode = (rect) => createImageBitmap(rect.png, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const applyUpdate = async (buffer) => {
        const update = readUpdate(buffer);
        if (!update) return;
        const pictures = await Promise.all(update.rects.map(decode));
        update.rects.forEach((rect, i) => {
            context.drawImage(pictures[i], rect.x, rect.y);
            pictures[i].close();
        });
        state.cycle = update.cycle;
        state.sequence = update.sequence;
        if (update.whole) state.frames += 1;
        else state.updates += 1;
    };
    // Updates are drawn one after the other, in the order they came.
    const queueUpdate = (buffer) => {
        drawing = drawing.then(() => applyUpdate(buffer)).catch((error) => console.error(error));
    };

    // ---- zoom and scrolling ----
    const zoomSlider = document.getElementById('zoom');
    const zoomText = document.getElementById('zoom-text');
    const layout = () => {
        canvas.style.width = (state.width * state.zoom) + 'px';
        canvas.style.height = (state.height * state.zoom) + 'px';
        zoomSlider.value = String(Math.round(state.zoom * 100));
        zoomText.textContent = Math.round(state.zoom * 100) + ' %';
    };
    // Zooms keeping the mimic point under (clientX, clientY) in its place.
    const zoomTo = (zoom, clientX, clientY) => {
        zoom = Math.min(kMaxZoom, Math.max(kMinZoom, zoom));
        const box = scroller.getBoundingClientRect();
        const px = clientX === undefined ? box.width / 2 : clientX - box.left;
        const py = clientY === undefined ? box.height / 2 : clientY - box.top;
        const mx = (scroller.scrollLeft + px) / state.zoom;
        const my = (scroller.scrollTop + py) / state.zoom;
        state.zoom = zoom;
        layout();
        scroller.scrollLeft = mx * zoom - px;
        scroller.scrollTop = my * zoom - py;
        hideTip();
    };
    zoomSlider.addEventListener('input', () => zoomTo(Number(zoomSlider.value) / 100));
    document.getElementById('zoom-in').addEventListener('click', () => zoomTo(state.zoom * 1.25));
    document.getElementById('zoom-out').addEventListener('click', () => zoomTo(state.zoom / 1.25));
    document.getElementById('zoom-reset').addEventListener('click', () => zoomTo(1));
    scroller.addEventListener('wheel', (event) => {
        if (!event.ctrlKey) return; // plain wheel scrolls
        event.preventDefault();
        zoomTo(state.zoom * Math.exp(-event.deltaY / 500), event.clientX, event.clientY);
    }, { passive: false });
    scroller.addEventListener('scroll', () => hideTip());

    // The mimic point under the mouse, kept inside the mimic.
    const mimicPoint = (event) => {
        const box = canvas.getBoundingClientRect();
        const x = Math.floor((event.clientX - box.left) / state.zoom);
        const y = Math.floor((event.clientY - box.top) / state.zoom);
        return {
            x: Math.min(Math.max(x, 0), state.width - 1), y: Math.min(Math.max(y, 0), state.height - 1),
            inside: x >= 0 && y >= 0 && x < state.width && y < state.height,
        };
    };
    const inside = (tool, p) => p.x >= tool.x && p.y >= tool.y && p.x < tool.x + tool.w && p.y < tool.y + tool.h;

    // ---- tooltips, as the tooltip control shows them ----
    const tipState = { tool: null, shown: false, suppressed: false, showTimer: 0, popTimer: 0, clientX: 0, clientY: 0 };
    function hideTip() {
        clearTimeout(tipState.showTimer);
        clearTimeout(tipState.popTimer);
        tipState.shown = false;
        tip.hidden = true;
        state.tipText = '';
    }
    const showTip = () => {
        const tool = tipState.tool;
        if (!tool || tipState.suppressed) return;
        tip.textContent = tool.text;
        tip.hidden = false;
        // Below the pointer, as the platform places it.
        tip.style.left = tipState.clientX + 'px';
        tip.style.top = (tipState.clientY + 20) + 'px';
        tipState.shown = true;
        state.tipText = tool.text;
        tipState.popTimer = setTimeout(() => {
            hideTip();
            tipState.suppressed = true;
        }, state.delays.autopop);
    };
    const hover = (event) => {
        const p = mimicPoint(event);
        const tool = p.inside ? state.tools.find((t) => inside(t, p)) || null : null;
        const moved = event.clientX !== tipState.clientX || event.clientY !== tipState.clientY;
        tipState.clientX = event.clientX;
        tipState.clientY = event.clientY;
        canvas.style.cursor = p.inside && linkAt(p) ? 'pointer' : 'default';
        if (!tool) {
            hideTip();
            tipState.tool = null;
            tipState.suppressed = false;
            return;
        }
        if (tool === tipState.tool) {
            if (!tipState.shown && !tipState.suppressed && moved) {
                clearTimeout(tipState.showTimer);
                tipState.showTimer = setTimeout(showTip, state.delays.initial);
            }
            return;
        }
        const wasShown = tipState.shown;
        hideTip();
        tipState.tool = tool;
        tipState.suppressed = false;
        tipState.showTimer = setTimeout(showTip, wasShown ? state.delays.reshow : state.delays.initial);
    };
    canvas.addEventListener('mouseleave', () => {
        hideTip();
        tipState.tool = null;
        tipState.suppressed = false;
    });

    // ---- links: the parameter view created last wins where several overlap ----
    function linkAt(p) {
        for (let i = state.tools.length - 1; i >= 0; --i) {
            const tool = state.tools[i];
            if (inside(tool, p)) return tool.link || '';
        }
        return '';
    }
    canvas.addEventListener('dblclick', (event) => {
        const link = linkAt(mimicPoint(event));
        if (link) location.assign('/view/' + encodeURIComponent(link));
    });

    // ---- operators' clicks and drags ----
    const send = (message) => {
        if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
    };
    const viewsBox = document.getElementById('views');
    const press = { down: false, dragging: false, start: null, pending: null, frame: 0 };
    const flushMove = () => {
        press.frame = 0;
        if (press.pending) send({ t: 'move', x: press.pending.x, y: press.pending.y });
        press.pending = null;
    };
    canvas.addEventListener('pointerdown', (event) => {
        if (event.button !== 0) return;
        const p = mimicPoint(event);
        if (!p.inside) return;
        canvas.setPointerCapture(event.pointerId);
        hideTip();
        tipState.suppressed = tipState.tool !== null;
        press.down = true;
        press.dragging = false;
        press.start = p;
        press.ctrl = event.ctrlKey;
        press.views = event.shiftKey || viewsBox.checked;
    });
    canvas.addEventListener('pointermove', (event) => {
        if (!press.down) {
            hover(event);
            return;
        }
        const p = mimicPoint(event);
        if (!press.dragging) {
            if (Math.abs(p.x - press.start.x) <= kDragThreshold && Math.abs(p.y - press.start.y) <= kDragThreshold) return;
            press.dragging = true;
            send({ t: 'drag', x: press.start.x, y: press.start.y, views: press.views });
        }
        press.pending = p;
        if (!press.frame) press.frame = requestAnimationFrame(flushMove);
    });
    const release = (event) => {
        if (!press.down) return;
        press.down = false;
        const p = mimicPoint(event);
        if (press.dragging) {
            if (press.frame) cancelAnimationFrame(press.frame);
            flushMove();
            send({ t: 'release', x: p.x, y: p.y });
        } else if (event.type === 'pointerup') {
            send({ t: 'click', x: press.start.x, y: press.start.y, ctrl: press.ctrl });
        }
        press.dragging = false;
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', (event) => {
        if (press.dragging) send({ t: 'cancel' });
        press.dragging = false;
        release(event);
    });
    window.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' && press.dragging) {
            send({ t: 'cancel' });
            press.dragging = false;
            press.down = false;
        }
    });

    // ---- the layout: unsaved changes, save and revert ----
    const saveButton = document.getElementById('save');
    const revertButton = document.getElementById('revert');
    const unsavedLabel = document.getElementById('unsaved');
    let layoutBusy = false;
    const showLayout = (message) => {
        state.unsaved = message.unsaved === true;
        state.canRevert = message.revert === true;
        unsavedLabel.hidden = !state.unsaved;
        saveButton.disabled = layoutBusy || !state.unsaved;
        revertButton.disabled = layoutBusy || !(state.unsaved || state.canRevert);
    };
    const capitalized = (text) => text.charAt(0).toUpperCase() + text.slice(1);
    // What the page tells of a save or revert, from the status and the server's answer.
    const layoutNotice = (action, status, answer) => {
        const what = action === 'save' ? 'saved' : 'reverted';
        if (status === 200) return [capitalized(answer.message || what) + '.', 'info'];
        if (answer.t === 'refused') {
            return ['Not ' + what + ': someone else changed this mimic since it was opened here, so nothing was ' +
                'written. ' + (answer.rebuilt ? 'It is shown as stored now.'
                    : 'Revert drops the unsaved changes and shows the mimic as it is stored now.'), 'error'];
        }
        if (answer.t === 'busy') return ['Another operator is moving a view; try again when it is done.', 'error'];
        if (status === 403) return ['Not allowed: ' + (answer.error || 'forbidden'), 'error'];
        // The server's reason says that nothing was written.
        if (answer.t === 'failed') return ['Not ' + what + ': ' + answer.error, 'error'];
        return ['No answer from the mimic (' + (answer.error || 'status ' + status) + '): the ' + action +
            ' may not have happened.', 'error'];
    };
    const layoutAction = async (action) => {
        layoutBusy = true;
        showLayout({ unsaved: state.unsaved, revert: state.canRevert });
        try {
            const response = await fetch('/api/mimic/' + encodeURIComponent(name) + '/' + action, {
                method: 'POST', headers: { 'X-CSRF-Token': csrf }, credentials: 'same-origin',
            });
            if (response.status === 401) {
                location.assign('/login');
                return;
            }
            const answer = await response.json().catch(() => ({}));
            notice(...layoutNotice(action, response.status, answer));
        } catch (error) {
            notice('The ' + action + ' did not reach the server: ' + error, 'error');
        } finally {
            layoutBusy = false;
            showLayout({ unsaved: state.unsaved, revert: state.canRevert });
        }
    };
    saveButton.addEventListener('click', () => layoutAction('save'));
    revertButton.addEventListener('click', () => layoutAction('revert'));

    // ---- the connection ----
    const onText = (message) => {
        switch (message.t) {
        case 'hello':
            failed = false;
            retryDelay = 500;
            state.width = message.width;
            state.height = message.height;
            state.tools = message.tools || [];
            state.delays = message.delays || state.delays;
            state.role = message.role;
            state.user = message.user;
            document.getElementById('who').textContent = message.user + ' (' + message.role + ')';
            document.getElementById('views-mode').hidden = message.role !== 'operator';
            document.getElementById('layout').hidden = message.role !== 'operator';
            showLayout(message);
            if (canvas.width !== message.width || canvas.height !== message.height) {
                canvas.width = message.width;
                canvas.height = message.height;
            }
            layout();
            setConnection('live', 'live');
            break;
        case 'tools':
            state.tools = message.tools || [];
            break;
        case 'layout':
            showLayout(message);
            break;
        case 'refused':
            state.refused += 1;
            notice('Not allowed: ' + message.error);
            break;
        case 'busy':
            state.busy += 1;
            notice('Another operator is moving a view; try again when it is done.');
            break;
        case 'failed':
            failed = true;
            notice('This mimic cannot be shown: ' + message.error);
            break;
        case 'error':
            notice('The server refused the input: ' + message.error);
            break;
        default:
            break;
        }
    };
    const connect = () => {
        clearTimeout(retryTimer);
        const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
        socket = new WebSocket(scheme + location.host + '/ws/' + encodeURIComponent(name));
        socket.binaryType = 'arraybuffer';
        socket.addEventListener('open', () => socket.send(JSON.stringify({ t: 'hello', csrf })));
        socket.addEventListener('message', (event) => {
            if (typeof event.data === 'string') {
                try {
                    onText(JSON.parse(event.data));
                } catch (error) {
                    console.error(error);
                }
            } else {
                queueUpdate(event.data);
            }
        });
        socket.addEventListener('close', (event) => {
            socket = null;
            if (leaving) return;
            if (event.code === 1008) { // the session ended
                location.assign('/login');
                return;
            }
            setConnection(failed ? 'unavailable' : 'reconnecting', failed ? 'failed' : 'lost');
            // A worker that restarts is back within a second; a mimic that cannot be shown is tried
            // again now and then.
            const delay = failed ? 10000 : retryDelay;
            retryDelay = Math.min(retryDelay * 2, 8000);
            retryTimer = setTimeout(start, delay);
        });
    };
    const start = async () => {
        try {
            const response = await fetch('/api/session', { credentials: 'same-origin' });
            if (response.status === 401) {
                location.assign('/login');
                return;
            }
            csrf = (await response.json()).csrf;
            connect();
        } catch (error) {
            setConnection('reconnecting', 'lost');
            retryTimer = setTimeout(start, retryDelay);
            retryDelay = Math.min(retryDelay * 2, 8000);
        }
    };
    // A page restored from the browser's cache (the back button) connects again.
    window.addEventListener('pageshow', (event) => {
        leaving = false;
        if (event.persisted && !socket) start();
    });
    window.addEventListener('pagehide', () => {
        leaving = true;
        clearTimeout(retryTimer);
        if (socket) socket.close(1000);
    });

    document.getElementById('signout').addEventListener('click', async () => {
        await fetch('/logout', { method: 'POST', headers: { 'X-CSRF-Token': csrf }, credentials: 'same-origin' });
        location.assign('/login');
    });

    start();
})();
