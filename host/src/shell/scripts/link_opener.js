// Links with target _blank to http(s), mailto or tel addresses open in the system's handler.
(() => {
  'use strict';
  const bridge = window.__QUREL_BRIDGE__;
  if (!bridge) return;
  const OPENABLE = /^(https?:\/\/|mailto:|tel:)/;

  document.addEventListener('click', (event) => {
    let el = event.target;
    while (el && el.nodeType !== 1) el = el.parentNode;
    const link = el && el.closest('a');
    if (!link) return;
    const href = link.href;
    if (!href || !OPENABLE.test(href) || link.target !== '_blank') return;
    event.preventDefault();
    bridge.invoke('opener.open_url', { url: href }).catch(() => {});
  });
})();
