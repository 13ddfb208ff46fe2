// The page's road to the host: window.__QUREL_BRIDGE__.invoke(command, args, options) -> Promise.
// Resolves with the command's result; rejects with one refusal text.
// The host calls this function with the window's bridge key. Only the app's own top frame runs it, and
// WebKit does not tell the host which frame a message came from: every message this frame sends carries
// the key in front, which a frame of another origin cannot read, so the host can refuse all others.
(function (key) {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.qurel;
  if (!channel || Object.prototype.hasOwnProperty.call(window, '__QUREL_BRIDGE__')) return;
  // On this frame's prototype, so the page's own raw messages carry the key as well.
  const handler = Object.getPrototypeOf(channel);
  const send = Function.prototype.call.bind(handler.postMessage);
  Object.defineProperty(handler, 'postMessage', {
    value: function postMessage(message) {
      return send(this, typeof message === 'string' ? key + message : message);
    },
    writable: false,
    configurable: false,
  });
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
})
