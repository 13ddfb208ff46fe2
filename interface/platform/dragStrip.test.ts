// The drag-strip rules live in the script the host injects into every page; run that very script here.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';

const scriptPath = resolve(__dirname, '../../host/src/shell/scripts/drag_strip.js');
const calls: string[] = [];

beforeAll(() => {
  window.__QUREL_BRIDGE__ = {
    invoke: (command: string) => {
      calls.push(command);
      return Promise.resolve(null);
    },
    listen: () => Promise.resolve(() => Promise.resolve(null)),
  };
  new Function(readFileSync(scriptPath, 'utf8'))();
});

beforeEach(() => {
  calls.length = 0;
  document.body.innerHTML = `
    <header id="bar" data-drag-region="true">
      <span id="title">知行岛</span>
      <button id="bell"><svg id="bell-icon"></svg></button>
    </header>
    <div id="deep" data-drag-region="deep"><p id="deep-text">x</p><a id="deep-link" href="#">l</a></div>
    <div id="off" data-drag-region="false"><p id="off-text">x</p></div>
    <div id="strip" data-drag-region="">
      <div id="inner-strip" data-drag-region="true"><span id="inner-child">y</span></div>
    </div>
    <div data-drag-region="deep">
      <div id="role-button" role="button"><span id="role-child">z</span></div>
      <div id="tabbable" tabindex="0">t</div>
      <div id="untabbable" tabindex="-1">u</div>
      <input id="field" />
    </div>
    <p id="plain">no strip</p>`;
});

function press(id: string, detail = 1, button = 0, at = { screenX: 10, screenY: 10 }) {
  const target = document.getElementById(id)!;
  target.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, detail, button, ...at }));
  return target;
}
function release(id: string, at = { screenX: 10, screenY: 10 }) {
  document.getElementById(id)!.dispatchEvent(new MouseEvent('mouseup', { bubbles: true, button: 0, ...at }));
}

describe('single press', () => {
  it.each([
    ['bar', true, 'the marked strip itself'],
    ['title', false, 'a child of a "true" strip'],
    ['bell', false, 'a button inside the strip'],
    ['bell-icon', false, 'the icon inside a button'],
    ['deep', true, 'a "deep" strip'],
    ['deep-text', true, 'a child of a "deep" strip'],
    ['deep-link', false, 'a link inside a "deep" strip'],
    ['off-text', false, 'inside a "false" strip'],
    ['strip', true, 'a strip with an empty marker'],
    ['inner-child', false, 'a child of the nearest "true" strip'],
    ['inner-strip', true, 'the nearest strip decides'],
    ['role-child', false, 'inside role=button'],
    ['tabbable', false, 'an element with a tab index'],
    ['untabbable', true, 'tab index -1 is not clickable'],
    ['field', false, 'a text field'],
    ['plain', false, 'no strip at all'],
  ])('%s -> %s (%s)', (id, drags) => {
    press(id);
    expect(calls).toEqual(drags ? ['window.start_dragging'] : []);
  });

  it('suppresses the text selection of a press that drags', () => {
    const event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, detail: 1, button: 0 });
    document.getElementById('bar')!.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
  });

  it('ignores other buttons and later presses of a click sequence', () => {
    press('bar', 1, 2);
    press('bar', 3);
    expect(calls).toEqual([]);
  });
});

describe('double press', () => {
  it('toggles maximized on release when the pointer stayed put', () => {
    press('bar', 1);
    release('bar');
    press('bar', 2);
    expect(calls).toEqual(['window.start_dragging']);
    release('bar');
    expect(calls).toEqual(['window.start_dragging', 'window.toggle_maximize']);
  });

  it('does nothing when the pointer moved before the release', () => {
    press('bar', 2);
    document.dispatchEvent(new MouseEvent('mousemove', { screenX: 14, screenY: 10 }));
    release('bar', { screenX: 14, screenY: 10 });
    expect(calls).toEqual([]);
  });

  it('does nothing on a double press outside a strip', () => {
    press('title', 2);
    release('title');
    expect(calls).toEqual([]);
  });
});
