// The page's module under node, as the page drives it (web/tunewell.js's openForm), held
// against the rules for every setup: the rules' answers come from setups_reference, built for
// the web beside this test and run under node too.
//
//   node module_test.js PAGE_SCRIPT MODULE REFERENCE_JS
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");

const [pageScript, modulePath, reference] = process.argv.slice(2);
const { formImports, openForm, decimalSeparator } = require(pageScript);
const compiled = new WebAssembly.Module(fs.readFileSync(modulePath));
const open = (separator) => openForm(new WebAssembly.Instance(compiled, formImports), separator);

let failures = 0;
function fail(what) {
  if (++failures <= 20) console.log(`FAIL: ${what}`);
}

// The form's events from the page's side, once per setup, on a form that lives across them
// as the page's does: the texts typed or chosen (alternately, since a typed entry must count
// as a chosen one), then the groups, the check box, Calculate.
const forms = { ".": open("."), ",": open(",") };
const output = execFileSync(process.execPath, ["--no-experimental-fetch", reference], { maxBuffer: 1 << 28, encoding: "utf8" });
const lines = output.split("\n").filter((line) => line);
let count = 0;
for (const line of lines) {
  const [pipes, filter, choices, point, comma, forced] = line.split("\t");
  const [drilled, condition, snorkels, needles, pilots, shims, elevation] = choices.split(" ").map(Number);
  for (const [separator, wanted] of [[".", point], [",", comma]]) {
    const form = forms[separator];
    const entry = form.pipeEntries.indexOf(pipes), filterEntry = form.airFilterEntries.indexOf(filter);
    if (entry >= 0 && count % 2 === 0) {
      form.choose(0, 2);
      form.choosePipes(entry);
      if (form.choice(0) !== 2) fail(`${line}: a pipe entry chosen from the list changed the pipe condition`);
    } else {
      form.choose(0, 3);
      form.editPipes(pipes);
      if (form.choice(0) !== 0) fail(`${line}: a typed pipe text did not select Stock`);
    }
    if (filterEntry >= 0 && count % 2 === 1) form.chooseAirFilter(filterEntry);
    else form.editAirFilter(filter);
    [[0, condition], [1, needles], [2, pilots], [3, shims], [4, elevation], [5, snorkels]]
      .forEach(([group, index]) => form.choose(group, index));
    form.setDrilled(drilled === 1);
    if (form.pipes() !== pipes || form.airFilter() !== filter) fail(`${line}: the texts read back differ`);
    const outcome = form.calculate();
    if (form.result() !== wanted) fail(`${line} (${separator}): the module shows ${form.result()}, the rules ${wanted}`);
    const stock = forced === "1" && condition !== 0;
    if (outcome.conditionForced !== stock || (forced === "1" && form.choice(0) !== 0))
      fail(`${line}: Stock forced ${outcome.conditionForced}, wanted ${stock}`);
    if (!outcome.announcement.includes(wanted)) fail(`${line}: the announcement ${outcome.announcement} lacks ${wanted}`);
    ++count;
  }
}

// Reset keeps the texts and sets every choice back; a long pasted text passes whole.
const form = open(".");
form.editPipes("TOR");
form.choose(1, 1);
form.setDrilled(true);
form.calculate();
form.reset();
if (form.pipes() !== "TOR" || form.choice(1) !== 0 || form.drilled() || form.result() !== "120")
  fail(`Reset: pipes ${form.pipes()}, needles ${form.choice(1)}, drilled ${form.drilled()}, result ${form.result()}`);
const long = "Stock".repeat(200000);
form.editPipes(long);
if (form.pipes() !== long) fail("a 1 MB pasted text did not pass whole");
if (!form.breakdown().some((line) => !line.counted)) {
  form.calculate();
  if (!form.breakdown().some((line) => !line.counted)) fail("a name not in the list has no line of its own");
}
// The separator from the browser's languages, as the page takes it.
for (const [languages, wanted] of [[["de-DE"], ","], [["en-US", "de-DE"], "."], [["fr-CH"], ","], [["xx-invalid-"], "."]]) {
  const separator = decimalSeparator(languages);
  if (separator !== wanted) fail(`the separator for ${languages}: ${separator}, wanted ${wanted}`);
}

if (count !== 2 * 534600) fail(`${count} setups driven, not every one of the reference's`);
console.log(failures ? `${failures} failures` : `every one of ${count / 2} setups agrees with the rules, with both separators`);
process.exit(failures ? 1 : 0);
