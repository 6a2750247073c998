'use strict';
// The list of mimics of the signed-in user.
(() => {
    const problem = (text) => {
        const p = document.getElementById('problem');
        p.textContent = text;
        p.hidden = false;
    };
    const getJson = async (url) => {
        const response = await fetch(url, { credentials: 'same-origin' });
        if (response.status === 401) {
            location.assign('/login');
            throw new Error('signed out');
        }
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return response.json();
    };
    let csrf = '';
    getJson('/api/session').then((session) => {
        csrf = session.csrf;
        document.getElementById('who').textContent = session.user + ' (' + session.role + ')';
        return getJson('/api/mimics');
    }).then((names) => {
        const list = document.getElementById('mimics');
        for (const name of names) {
            const item = document.createElement('li');
            const link = document.createElement('a');
            link.href = '/view/' + encodeURIComponent(name);
            link.textContent = name;
            item.appendChild(link);
            list.appendChild(item);
        }
        if (names.length === 0) problem('The plant database holds no mimic.');
    }).catch((error) => problem(String(error.message || error)));
    document.getElementById('signout').addEventListener('click', async () => {
        await fetch('/logout', { method: 'POST', headers: { 'X-CSRF-Token': csrf }, credentials: 'same-origin' });
        location.assign('/login');
    });
})();
