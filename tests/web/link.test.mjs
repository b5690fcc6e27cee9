// The link to this moment works wherever the page is: on a plain-HTTP host
// (a secure context it is not, so it has neither clipboard nor sharing), it
// shows the address, selected, for the person to copy; where the clipboard
// refuses, the same; where it takes it, it says so. The address opens the
// page at that moment.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { holds, openShow, stage, until } from './support.mjs';

// A name of this machine that is not localhost: plain HTTP there is not secure.
const plainHost = 'plain.test';
const theStage = stage({}, [`--host-resolver-rules=MAP ${plainHost} 127.0.0.1`]);

// The address shown: what it says, its text, and whether it is selected
// whole and has the focus.
const addressShown = (show) => show.read(`(() => {
  const panel = document.getElementById('address');
  const field = document.getElementById('address-text');
  return panel.hidden ? null : { said: document.getElementById('address-said').textContent,
    url: field.value, selected: document.activeElement === field &&
      field.selectionStart === 0 && field.selectionEnd === field.value.length };
})()`);

function refuseTheClipboard() {
  navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
}

const cases = [
  { name: 'on a plain-HTTP host', host: plainHost, said: 'Copy this link:',
    apis: { clipboard: false, share: false } },
  { name: 'on a plain-HTTP host, on a phone upright', host: plainHost, said: 'Copy this link:',
    apis: { clipboard: false, share: false }, phone: { width: 390, height: 844 } },
  { name: 'on a plain-HTTP host, on a phone on its side', host: plainHost,
    said: 'Copy this link:', apis: { clipboard: false, share: false },
    phone: { width: 568, height: 320 } },
  { name: 'where the clipboard refuses', beforePage: [refuseTheClipboard], said: 'Copy this link:' },
  { name: 'where the clipboard takes it', permissions: ['clipboard-read', 'clipboard-write'],
    said: 'Link copied:', copied: true },
];

describe('the link to this moment', () => {
  for (const { name, host, said, apis, beforePage = [], permissions, copied, phone } of cases) {
    test(name, { timeout: 120000 }, async () => {
      const site = host ? { url: theStage.site.url.replace('localhost', host) } : theStage.site;
      const show = await openShow(theStage.browser, site, 't=30',
        { beforePage, ...(phone ? { touch: true, size: phone } : {}) });
      try {
        if (permissions) {
          await show.context.grantPermissions(permissions, { origin: new URL(site.url).origin });
        }
        if (apis) {
          assert.deepEqual(await show.read(`({ clipboard: 'clipboard' in navigator,
            share: 'share' in navigator })`), apis);
        }
        let pausedMs;
        if (phone) {
          await show.tapToStart();
          pausedMs = (await show.pauseByTouch()).now;
          await show.tapControl('Copy a link to this moment');
        } else {
          await show.start();
          pausedMs = await show.pause();
          await show.showControls();
          await show.page.getByRole('button', { name: 'Copy a link to this moment' }).click();
        }
        const shown = await until(() => addressShown(show), (panel) => panel !== null,
          'the address shown', 10);
        assert.equal(shown.said, said);
        assert.ok(shown.selected, 'the address is not selected');
        const link = new URL(shown.url);
        assert.equal(link.origin, new URL(site.url).origin);
        assert.equal(link.searchParams.get('t'), (pausedMs / 1000).toFixed(3));
        if (copied) {
          assert.equal(await show.read('navigator.clipboard.readText()', { awaitPromise: true }),
            shown.url);
        }
        // Escape closes it and leaves the show as it was.
        await show.key('Escape');
        await until(() => addressShown(show), (panel) => panel === null, 'the address closed', 10);
        assert.equal((await holds(() => show.title(), 1, 'the title after Escape')).now, pausedMs);
        assert.equal(await show.line(), null);

        // The address opens the page at that moment.
        const opened = await openShow(theStage.browser, { url: `${link.origin}/` },
          link.search.slice(1));
        try {
          assert.equal((await opened.opened()).now, pausedMs);
        } finally {
          await opened.close();
        }
        assert.deepEqual(show.complaints, []);
      } finally {
        await show.close();
      }
    });
  }
});
