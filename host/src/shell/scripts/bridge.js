// The page's road to the host: window.__QUREL_BRIDGE__.invoke(command, args, options) -> Promise.
// Resolves with the command's result; rejects with one refusal text.
(() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.qurel;
  if (!channel || Object.prototype.hasOwnProperty.call(window, '__QUREL_BRIDGE__')) return;
  const post = channel.postMessage.bind(channel);
  const listeners = new Map();

  const describe = (error) => (error && typeof error.message === 'string' ? error.message : String(error));

  function invoke(command, args, options) {
    let message;
    try {
      message = JSON.stringify({ cmd: command, args: args === undefined ? {} : args, options });
    } catch (error) {
      return Promise.reject('invalid bridge message: ' + describe(error));
    }
    // The host answers with the result itself, or rejects with the refusal text.
    return post(message).catch((error) => {
      throw describe(error);
    });
  }

  // Host events (the window's close requests) for a subscription made through event.listen. The host
  // may deliver an event before the page has read the subscription's answer: such events wait here.
  const early = new Map();

  function listen(event, handler) {
    return invoke('event.listen', { event }).then((id) => {
      listeners.set(id, handler);
      const waiting = early.get(id) || [];
      early.delete(id);
      waiting.forEach((payload) => handler(payload));
      return () => {
        listeners.delete(id);
        return invoke('event.unlisten', { id });
      };
    });
  }

  function deliver(id, payload) {
    const handler = listeners.get(id);
    if (handler) handler(payload);
    else early.set(id, (early.get(id) || []).concat([payload]));
  }

  Object.defineProperty(window, '__QUREL_BRIDGE__', {
    value: Object.freeze({ invoke, listen, __deliver: deliver }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
