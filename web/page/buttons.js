// The window's buttons, built from the core's table of controls, and the tab
// stops of the controls the page's skeleton holds: the output area, at its
// place in the window's cycle, and the page's own button, after the last.
// tabindex = tab order + 1, since 0 would put a control after all the others.

// The buttons in `form` before `pageButton`, in the table's order.
export function makeButtons(core, form, outputArea, pageButton) {
  const { buttons, outputAreaTabOrder } = core.controls;
  for (const row of buttons) {
    const button = document.createElement('button');
    Object.assign(button, { id: row.control, type: 'button', textContent: row.caption, tabIndex: row.tabOrder + 1 });
    button.style.top = `${row.top}px`;
    if (row.hint) button.dataset.hint = row.hint;
    form.insertBefore(button, pageButton);
  }
  outputArea.tabIndex = outputAreaTabOrder + 1;
  const last = Math.max(outputAreaTabOrder, ...buttons.map((row) => row.tabOrder),
    ...core.fields.map((row) => row.tabOrder), ...core.charts.charts.map((row) => row.tabOrder));
  pageButton.tabIndex = last + 2;
}
