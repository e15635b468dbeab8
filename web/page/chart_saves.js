// What the charts' menu saves: "Uložiť graf ako…" (a PNG at the core's
// scale, or an SVG) and "Uložiť body ako CSV…", after the save box asks for
// the name and format under the entry's `caption`. Loaded when first used
// (chart_menu.js), with the calls into the core's file rules that only saving
// makes (frontend/chart_files.h).
import { download, stampOf } from './downloads.js';

// The formats of `kind` ('pictures' or 'points') as the core's start-up
// tables list them, and the number the core's calls take for the kind.
const formatsOf = (core, kind) => (kind === 'pictures' ? core.charts.pictureFormats : core.charts.pointFormats);
const kindNumber = (kind) => (kind === 'pictures' ? 0 : 1);

// "suradnica_vs_cas_240611_153012.png".
function proposedFileName(core, title, stamp, extension) {
  core.putTexts([title, stamp, extension]);
  return core.outputText(core.module._ProposedChartFileName());
}

// Of the formats of `kind`, the index of the one the extension of `name`
// names, or -1.
function namedFormat(core, kind, name) {
  core.putTexts([name]);
  return core.module._NamedFormat(kindNumber(kind));
}

// The file saved under the name chosen with format `filter` selected:
// { name, format } (WithFormat).
function chosenFile(core, kind, name, filter) {
  core.putTexts([name, filter]);
  const format = core.module._ChosenFileName(kindNumber(kind));
  return { name: core.cString(core.module._OutputText()), format };
}

// The save box: asks for a file name and one of the formats of `kind`
// ('pictures' or 'points'), proposing the chart's name with the first's
// extension. Resolves to { name, extension }, or null when cancelled.
function askForFile(core, kind, caption, title) {
  return askForFileWith({
    formats: formatsOf(core, kind),
    proposed: (stamp, extension) => proposedFileName(core, title, stamp, extension),
    named: (name) => namedFormat(core, kind, name),
    chosen: (name, filter) => chosenFile(core, kind, name, filter),
  }, caption);
}

// The save box under `caption` with the file rules `rules`: { formats (each
// { filter, extension }), proposed(stamp, extension), named(name) (the index
// of the format its extension names, or -1), chosen(name, filter) ({ name,
// format index }) }, as the core's for a chart or the scene module's for the
// mechanism's animation. Resolves to { name, extension }, or null when
// cancelled. As in the window (the core's rule), a name that ends in an
// offered extension takes that format; any other gets the selected format's
// extension.
export function askForFileWith({ formats, proposed, named, chosen }, caption) {
  const dialog = document.getElementById('SaveBox');
  const form = dialog.querySelector('form');
  const name = form.elements.name;
  const format = form.elements.format;
  const offered = (text) => formats[named(text)];
  dialog.querySelector('.caption').textContent = caption;
  format.replaceChildren(...formats.map((f) => new Option(f.filter, f.extension)));
  name.value = proposed(stampOf(new Date()), formats[0].extension);
  // Another format chosen renames the file it names.
  format.onchange = () => {
    const shown = offered(name.value);
    if (shown) name.value = name.value.slice(0, -shown.extension.length) + format.value;
  };
  dialog.returnValue = '';
  const back = document.activeElement;
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      back?.focus();
      if (dialog.returnValue !== 'save') return resolve(null);
      const file = chosen(name.value.trim(), formats[format.selectedIndex].filter);
      resolve({ name: file.name, extension: formats[file.format].extension });
    }, { once: true });
    dialog.showModal();
    name.focus();
    name.setSelectionRange(0, name.value.length - formats[0].extension.length - 1);
  });
}

export async function savePicture(chart, core, caption) {
  const file = await askForFile(core, 'pictures', caption, chart.row.title);
  if (file?.extension === 'svg') download(file.name, await chart.svg(), 'image/svg+xml');
  else if (file) chart.pictureCanvas(core.charts.pngScale).toBlob((blob) => download(file.name, blob, 'image/png'), 'image/png');
}

export async function savePoints(chart, core, caption) {
  const file = await askForFile(core, 'points', caption, chart.row.title);
  if (!file) return;
  const previous = { xs: chart.previousXs, ys: chart.previousYs };
  // A chart with points of its own kind (the analysis diagram) writes their CSV itself.
  download(file.name, chart.pointsCsv?.() ?? core.pointsCsv(chart.row.slot, chart, previous), 'text/csv');
}
