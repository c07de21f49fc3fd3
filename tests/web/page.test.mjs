// The page around the screen: what it says beside the screen.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {editionInBrowser, openPage} from './lib/browser.mjs';
import {pressAll} from './lib/keys.mjs';

const text = (page, id) => page.$eval(id, (e) => e.textContent);

describe('the page around the screen', {concurrency: true}, () => {
  const edition = editionInBrowser();

  it('says for a few seconds that F8 wrote the report', async () => {
    const context = await edition.browser.createBrowserContext();
    const page = await openPage(context, edition.server.url);
    await pressAll(page, 'Space Up "mirror8" Enter F4');
    assert.equal(await text(page, '#status'), '');
    await pressAll(page, 'F8');
    assert.equal(await text(page, '#status'), 'report written: mirror8.res');
    await page.waitForFunction(() => document.getElementById('status').textContent === '', {timeout: 10000});
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
