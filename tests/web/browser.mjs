// How the page's tests and benchmarks start Debian's chromium through
// playwright-core: headless, WebGL 2 on SwiftShader, nothing fetched of its own.
import fs from 'node:fs';

const executablePath = process.env.VURNTALVEK_CHROMIUM || '/usr/bin/chromium';

try {
  fs.accessSync(executablePath, fs.constants.X_OK);
} catch {
  throw new Error(`${executablePath} is missing: install Debian's chromium (apt-get install ` +
    'chromium), or name another with VURNTALVEK_CHROMIUM');
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (error) {
  throw new Error(`playwright-core does not load (${error.message}): run "npm ci" in tests/web`);
}

// The browser with further `args`; with `sound`, the page is heard, which
// playwright mutes otherwise.
export function launchBrowser(args = [], { sound = false } = {}) {
  return chromium.launch({
    executablePath,
    headless: true,
    timeout: 60000,
    ignoreDefaultArgs: sound ? ['--mute-audio'] : [],
    args: ['--no-sandbox', '--headless=new', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
      ...args],
  });
}
