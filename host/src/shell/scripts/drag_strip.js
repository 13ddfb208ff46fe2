// Drag strips: elements marked data-drag-region move the window on a press and zoom it on a double press.
(() => {
  'use strict';
  const bridge = window.__QUREL_BRIDGE__;
  if (!bridge) return;

  const CLICKABLE_TAGS = new Set(['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY']);
  const CLICKABLE_ROLES = new Set(['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch', 'option']);

  function isClickable(el) {
    if (CLICKABLE_TAGS.has(el.tagName.toUpperCase())) return true;
    if (el.isContentEditable) return true;
    if (el.hasAttribute('tabindex') && el.tabIndex !== -1) return true;
    const role = el.getAttribute('role');
    return role !== null && CLICKABLE_ROLES.has(role.trim().toLowerCase());
  }

  // The first marked element on the way up decides; an unmarked clickable element on the way stops the drag.
  function pressDrags(target) {
    for (let el = target; el && el.nodeType === 1; el = el.parentElement) {
      const marker = el.getAttribute('data-drag-region');
      if (marker === null) {
        if (isClickable(el)) return false;
        continue;
      }
      if (marker === 'deep') return true;
      if (marker === '' || marker === 'true') return el === target;
      return false;
    }
    return false;
  }

  let zoomPress = null;

  document.addEventListener(
    'mousedown',
    (event) => {
      zoomPress = null;
      if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
      if (!pressDrags(event.target)) return;
      event.preventDefault();
      if (event.detail === 2) {
        zoomPress = { x: event.screenX, y: event.screenY };
        return;
      }
      bridge.invoke('window.start_dragging').catch(() => {});
    },
    true,
  );

  document.addEventListener(
    'mousemove',
    (event) => {
      if (zoomPress && (event.screenX !== zoomPress.x || event.screenY !== zoomPress.y)) zoomPress = null;
    },
    true,
  );

  document.addEventListener(
    'mouseup',
    (event) => {
      const press = zoomPress;
      zoomPress = null;
      if (!press || event.button !== 0) return;
      if (event.screenX !== press.x || event.screenY !== press.y) return;
      bridge.invoke('window.toggle_maximize').catch(() => {});
    },
    true,
  );
})();
