// Makes the site at build time, once the module is linked: the page's controls written out with
// the form's own words, read from the module itself, so that the form is whole at first paint
// and its words have one account; then the manifest, the service worker with the list of what
// it keeps and a version that changes with any file, and a gzip copy of each text and of the
// module for hosts that serve those.
//
//   node make_site.js SITE WEB_FOLDER SOURCE_FOLDER MODULE VERSION LANGUAGE NAME GENERIC_NAME SUMMARY
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [site, web, source, modulePath, version, language, name, genericName, summary] = process.argv.slice(2);
const { Word, formImports, openForm } = require(path.join(web, "tunewell.js"));

// The page's own words, for what the desktop window has no control for.
const pageWords = {
  breakdown: "How it adds up",
  update: "A new version is ready.",
  updateAction: "Update",
  updated: "This is the new version.",
  close: "OK",
  failed: "The calculator could not start in this browser; reload the page to try again.",
};

const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
// A caption keeps its run of spaces ("Average  Elevation"), which the style shows as written.
const caption = escape;

const form = openForm(new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(modulePath)), formImports), ".");

// The option groups by the window's names: frame and radio group.
const frames = ["FraGuts", "fraNeedles", "fraPilots", "fraShims", "fraElevation", "frmSnorkels"];

function group(index) {
  const { title, choices } = form.groups[index];
  const name = `Option${index + 1}`;
  const buttons = choices.map((text, i) =>
    `<label class="choice"><input type="radio" name="${name}" id="${name}_${i}" value="${i}"${i === form.choice(index) ? " checked" : ""}>` +
    `<span>${caption(text)}</span></label>`);
  return `<fieldset id="${frames[index]}" class="group" data-group="${index}">` +
    `<legend>${caption(title)}</legend>${buttons.join("")}</fieldset>`;
}

function list(id, label, entries) {
  const options = entries.map((text, i) => `<li role="option" id="${id}-${i}" aria-selected="false">${escape(text)}</li>`);
  return `<div class="field" id="${id}-field"><label id="${id}-label" for="${id}">${caption(label)}</label>` +
    `<div class="combo"><input id="${id}" type="text" role="combobox" aria-autocomplete="none" aria-expanded="false" ` +
    `aria-controls="${id}-list" autocomplete="off" autocapitalize="words" spellcheck="false" enterkeyhint="done">` +
    `<button type="button" tabindex="-1" aria-labelledby="${id}-label" aria-controls="${id}-list" aria-expanded="false">` +
    `</button><ul id="${id}-list" role="listbox" aria-labelledby="${id}-label" hidden>${options.join("")}</ul></div></div>`;
}

const breakdown = form.breakdown().map((line) => `<li${line.counted ? "" : ' class="not-counted"'}>${escape(line.text)}</li>`);
const markup = [
  `<form id="frmCalculator" novalidate>`,
  `<header><h1>${caption(form.word(Word.WindowTitle))}</h1><p id="lblDirections">${caption(form.word(Word.Directions))}</p></header>`,
  // In columns as the window has them, which on a phone stand one under the other.
  `<div class="groups">`,
  `<div class="column">`, list("cmbPipes", form.word(Word.PipesLabel), form.pipeEntries), group(0), `</div>`,
  `<div class="column">`, list("cmbAF", form.word(Word.AirFilterLabel), form.airFilterEntries),
  `<label class="choice drilled"><input type="checkbox" id="chkDrilled">` +
    `<span>${caption(form.word(Word.Drilled))}</span></label>`, group(1), `</div>`,
  `<div class="column">`, group(5), group(2), `</div>`,
  `<div class="column">`, group(4), group(3), `</div>`,
  `</div>`,
  `<div class="bottom">`,
  `<div class="bar">`,
  `<section id="breakdown" aria-labelledby="breakdown-title" hidden><h2 id="breakdown-title">${escape(pageWords.breakdown)}</h2>` +
    `<ol id="breakdown-lines">${breakdown.join("")}</ol></section>`,
  `<div class="buttons">`,
  `<button type="button" id="cmdReset">${caption(form.word(Word.Reset))}</button>`,
  `<button type="button" id="txtJets" aria-expanded="false" aria-controls="breakdown" ` +
    `aria-label="${caption(form.word(Word.ResultLabel))} ${escape(form.result())}">` +
    `<span id="lblJets">${caption(form.word(Word.ResultLabel))}</span>` +
    `<output id="txtJets-value" aria-live="off">${escape(form.result())}</output></button>`,
  `<button type="button" id="cmdCalculate">${caption(form.word(Word.Calculate))}</button>`,
  `</div>`,
  `</div>`,
  `<img id="Image1" src="jets.webp" width="250" height="149" alt="">`,
  `</div>`,
  `<p id="announcer" class="unseen" role="status"></p>`,
  `</form>`,
].join("\n");

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(path.join(site, "icons"), { recursive: true });
fs.mkdirSync(path.join(site, "licenses"), { recursive: true });

const title = `${name} – ${genericName}`;
const fill = (text, values) => text.replace(/@([A-Z]+)@/g, (whole, key) => {
  if (!(key in values)) throw new Error(`no value for ${whole}`);
  return values[key];
});
// The style is in the page, so that the first paint waits for one file alone; the content
// security policy allows it by its hash.
const style = fs.readFileSync(path.join(web, "tunewell.css"), "utf8");
const styleHash = `sha256-${crypto.createHash("sha256").update(style).digest("base64")}`;
fs.writeFileSync(path.join(site, "index.html"), fill(fs.readFileSync(path.join(web, "index.html"), "utf8"), {
  STYLE: style, STYLEHASH: styleHash,
  LANGUAGE: language, VERSION: version, TITLE: escape(title), SUMMARY: escape(summary), NAME: escape(name),
  FORM: markup, UPDATE: escape(pageWords.update), UPDATEACTION: escape(pageWords.updateAction),
  FAILED: escape(pageWords.failed), UPDATED: escape(pageWords.updated), CLOSE: escape(pageWords.close),
}));
fs.copyFileSync(path.join(web, "tunewell.js"), path.join(site, "tunewell.js"));
fs.copyFileSync(modulePath, path.join(site, "tunewell.wasm"));
fs.copyFileSync(path.join(web, "jets.webp"), path.join(site, "jets.webp"));
fs.copyFileSync(path.join(source, "assets", "icon", "tunewell.svg"), path.join(site, "icons", "tunewell.svg"));
for (const icon of fs.readdirSync(path.join(web, "icons")))
  fs.copyFileSync(path.join(web, "icons", icon), path.join(site, "icons", icon));
fs.copyFileSync(path.join(source, "LICENSE"), path.join(site, "licenses", "LICENSE"));

fs.writeFileSync(path.join(site, "manifest.webmanifest"), JSON.stringify({
  name: title, short_name: name, description: summary, id: "./", start_url: "./", scope: "./",
  display: "standalone", lang: language, background_color: "#f3f4f6", theme_color: "#f3f4f6",
  icons: [
    { src: "icons/tunewell.svg", sizes: "any", type: "image/svg+xml" },
    { src: "icons/tunewell-192.png", sizes: "192x192", type: "image/png" },
    { src: "icons/tunewell-512.png", sizes: "512x512", type: "image/png" },
    { src: "icons/tunewell-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
}, null, 2) + "\n");

// What the worker keeps: everything but itself and the licences, which are for reading.
const walk = (folder) => fs.readdirSync(path.join(site, folder), { withFileTypes: true }).flatMap((entry) =>
  entry.isDirectory() ? walk(path.join(folder, entry.name)) : [path.join(folder, entry.name)]);
const kept = walk("").filter((file) => !file.startsWith("licenses")).sort();
const hash = crypto.createHash("sha256");
for (const file of kept) hash.update(`${file}\0`).update(fs.readFileSync(path.join(site, file)));
fs.writeFileSync(path.join(site, "sw.js"), fill(fs.readFileSync(path.join(web, "sw.js"), "utf8"), {
  VERSION: `${version}-${hash.digest("hex").slice(0, 12)}`, FILES: JSON.stringify(["./", ...kept]),
}));

// Without a name or time inside, so that the same site gives the same bytes.
for (const file of [...kept, "sw.js"].filter((file) => /\.(html|css|js|wasm|webmanifest|svg)$/.test(file)))
  fs.writeFileSync(path.join(site, `${file}.gz`), zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }));
