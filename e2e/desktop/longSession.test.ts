// A few rounds of the long session in the real window: every page shows its content, every dialog opens
// and closes, and the page reports no error. The bench runs the same round a hundred times for memory.
import { expect, it } from 'vitest';
import { windowWithService } from '../../testing/desktop/localService';
import { openSignedIn, runRound, seedUser } from '../../testing/desktop/longSession';

const desktop = windowWithService('864203', () => ({ LOCAL_SERVICE_DEV: '1' }));

it('visits every page and opens and closes every dialog, round after round', async () => {
  const signedIn = await seedUser(desktop.service);
  const s = await desktop.open();
  await openSignedIn(s, signedIn);
  for (let round = 0; round < 3; round++) await runRound(s);
  expect(await s.execute('return window.__longSessionErrors')).toEqual([]);
}, 300_000);
