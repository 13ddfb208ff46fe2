// Message and confirmation prompts. The page's own alert/confirm are the prompts in both modes: in the
// desktop host they show as native modal dialogs, in a browser as the browser's own; both block the page
// until answered.

export function showMessage(text: string): Promise<void> {
  window.alert(text);
  return Promise.resolve();
}

export function askConfirm(text: string): Promise<boolean> {
  return Promise.resolve(window.confirm(text));
}
