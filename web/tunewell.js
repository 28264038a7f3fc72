// The page's script: opens the form's WebAssembly module (binding.cpp) and binds the page's
// native controls to it. The first part, openForm, is shared with the build (make_site.js
// reads the form's words through it) and the tests under node.
"use strict";

// What tw_word and tw_count are asked for; the numbers are binding.cpp's Word.
const Word = Object.freeze({
  WindowTitle: 0, Directions: 1, PipesLabel: 2, AirFilterLabel: 3, ResultLabel: 4, Reset: 5, Calculate: 6,
  Drilled: 7, GroupTitle: 8, Choice: 9, PipeEntry: 10, AirFilterEntry: 11,
});

// The imports a bare module of Debian's emscripten asks for: it tells of a grown memory,
// which every read below takes afresh anyway, and it never exits but on a failed allocation.
const formImports = {
  env: { emscripten_notify_memory_growth() {} },
  wasi_snapshot_preview1: { proc_exit(status) { throw new Error(`the form's module stopped (${status})`); } },
};

// The form of one page over an instantiated module; results are written with `separator`.
function openForm(instance, separator) {
  const x = instance.exports;
  x._initialize();
  const session = x.tw_open();
  if (!session) throw new Error("the form's module has no memory left");
  const encoder = new TextEncoder(), decoder = new TextDecoder();
  const put = (text) => {
    const bytes = encoder.encode(text);
    const at = x.tw_input(session, bytes.length);
    new Uint8Array(x.memory.buffer, at, bytes.length).set(bytes);
  };
  const take = (length) => decoder.decode(new Uint8Array(x.memory.buffer, x.tw_output(session), length));
  put(separator);
  x.tw_set_separator(session);
  // What an event did: the result changed, the pipe condition was set back, something to tell.
  const outcome = (bits) => ({
    resultChanged: (bits & 1) !== 0, conditionForced: (bits & 2) !== 0,
    announcement: bits & 4 ? take(x.tw_announcement(session)) : "",
  });
  const list = (word) => Array.from({ length: x.tw_count(word, 0) }, (_, i) => take(x.tw_word(session, word, i)));
  return {
    word: (word, index = 0) => take(x.tw_word(session, word, index)),
    groups: Array.from({ length: x.tw_count(Word.GroupTitle, 0) }, (_, group) => ({
      title: take(x.tw_word(session, Word.GroupTitle, group)),
      choices: Array.from({ length: x.tw_count(Word.Choice, group) },
        (_, i) => take(x.tw_word(session, Word.Choice, group * 16 + i))),
    })),
    pipeEntries: list(Word.PipeEntry),
    airFilterEntries: list(Word.AirFilterEntry),

    choose: (group, index) => outcome(x.tw_choose(session, group, index)),
    setDrilled: (drilled) => outcome(x.tw_set_drilled(session, drilled ? 1 : 0)),
    editPipes: (text) => { put(text); return outcome(x.tw_edit_pipes(session)); },
    choosePipes: (entry) => outcome(x.tw_choose_pipes(session, entry)),
    editAirFilter: (text) => { put(text); return outcome(x.tw_edit_air_filter(session)); },
    chooseAirFilter: (entry) => outcome(x.tw_choose_air_filter(session, entry)),
    calculate: () => outcome(x.tw_calculate(session)),
    reset: () => outcome(x.tw_reset(session)),

    choice: (group) => x.tw_choice(session, group),
    drilled: () => x.tw_drilled(session) !== 0,
    pipes: () => take(x.tw_pipes(session)),
    airFilter: () => take(x.tw_air_filter(session)),
    result: () => take(x.tw_result(session)),
    breakdown: () => Array.from({ length: x.tw_breakdown_lines(session) }, (_, i) => {
      const answer = x.tw_breakdown_line(session, i);
      return { text: take(answer & 0x7fffffff), counted: (answer & 0x80000000) === 0 };
    }),
  };
}

// The decimal separator of the first of the browser's languages that has one.
function decimalSeparator(languages) {
  try {
    const part = new Intl.NumberFormat(languages).formatToParts(1.5).find((p) => p.type === "decimal");
    return part ? part.value : ".";
  } catch (error) {
    return ".";
  }
}

if (typeof module === "object") module.exports = { Word, formImports, openForm, decimalSeparator };

if (typeof document === "object") (function page() {
  const $ = (id) => document.getElementById(id);
  const state = (window.tunewellPage = { state: "loading" });
  const groups = Array.from(document.querySelectorAll("fieldset[data-group]"));
  const radios = (group) => Array.from(groups[group].querySelectorAll("input[type=radio]"));
  let form = null;
  const waiting = [];  // what the rider did before the module had arrived, in order
  const act = (action) => (form ? action() : waiting.push(action));

  // Told once per event, also when the text is the same as last time: a live region speaks
  // only when its text changes, and a no-break space that comes and goes is not spoken.
  const announcer = $("announcer");
  let flip = false;
  function announce(text) {
    if (!text) return;
    flip = !flip;
    announcer.textContent = flip ? text : `${text}\u00a0`;
  }

  function showChoices() {
    groups.forEach((_, group) => {
      const radio = radios(group)[form.choice(group)];
      if (radio && !radio.checked) radio.checked = true;
    });
    $("chkDrilled").checked = form.drilled();
  }
  // The result's name is set whole, not referred to: Firefox tells no change of a name made
  // of another element's text, and Orca then says the result before.
  function showResult() {
    $("txtJets-value").textContent = form.result();
    $("txtJets").setAttribute("aria-label", `${$("lblJets").textContent} ${form.result()}`);
    $("breakdown-lines").replaceChildren(...form.breakdown().map((line) => {
      const item = document.createElement("li");
      item.textContent = line.text;
      if (!line.counted) item.className = "not-counted";
      return item;
    }));
  }
  function answer(outcome) {
    showChoices();
    if (outcome.resultChanged) showResult();
    announce(outcome.announcement);
  }

  groups.forEach((fieldset, group) => fieldset.addEventListener("change", (event) => {
    const index = radios(group).indexOf(event.target);
    act(() => answer(form.choose(group, index)));
  }));
  $("chkDrilled").addEventListener("change", (event) => {
    const drilled = event.target.checked;
    act(() => answer(form.setDrilled(drilled)));
  });
  $("cmdCalculate").addEventListener("click", () => act(() => answer(form.calculate())));
  $("cmdReset").addEventListener("click", () => act(() => answer(form.reset())));

  // The breakdown, shown and hidden by the result itself.
  const result = $("txtJets"), breakdown = $("breakdown");
  result.addEventListener("click", () => {
    const open = result.getAttribute("aria-expanded") !== "true";
    result.setAttribute("aria-expanded", String(open));
    breakdown.hidden = !open;
  });

  // An editable list: a text field with the list's entries, shown whole by its button, by Down
  // or Alt+Down, chosen by Enter or a click. A typed text is the form's as typed; the list only
  // marks the entry it equals, if any.
  function combo(input, onEdit, onChoose) {
    const list = $(`${input.id}-list`), button = input.parentElement.querySelector("button");
    const options = Array.from(list.children);
    let active = -1;
    const isOpen = () => !list.hidden;
    function mark(index) {
      active = index;
      options.forEach((option, i) => option.setAttribute("aria-selected", String(i === index)));
      if (index >= 0) {
        input.setAttribute("aria-activedescendant", options[index].id);
        options[index].scrollIntoView({ block: "nearest" });
      } else {
        input.removeAttribute("aria-activedescendant");
      }
    }
    const exact = () => options.findIndex((option) => option.textContent === input.value);
    function open() {
      list.hidden = false;
      for (const element of [input, button]) element.setAttribute("aria-expanded", "true");
      mark(exact());
    }
    function close() {
      list.hidden = true;
      for (const element of [input, button]) element.setAttribute("aria-expanded", "false");
      mark(-1);
    }
    function choose(index) {
      input.value = options[index].textContent;
      close();
      act(() => answer(onChoose(index)));
    }
    input.addEventListener("input", () => {
      const text = input.value;
      act(() => answer(onEdit(text)));
      if (isOpen()) mark(exact());
    });
    input.addEventListener("keydown", (event) => {
      const count = options.length;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        if (!isOpen()) open();
        else if (!event.altKey) mark(((active < 0 && event.key === "ArrowUp" ? 0 : active) +
                                      (event.key === "ArrowDown" ? 1 : -1) + count) % count);
      } else if (event.key === "Enter" && isOpen()) {
        event.preventDefault();
        if (active >= 0) choose(active);
        else close();
      } else if (event.key === "Escape" && isOpen()) {
        event.preventDefault();
        close();
      }
    });
    input.addEventListener("blur", close);
    // Pressing the button or an entry keeps the focus where it was: in the field with a
    // keyboard, and on a phone nowhere, so that no on-screen keyboard opens for a choice.
    for (const element of [button, list]) element.addEventListener("pointerdown", (event) => event.preventDefault());
    button.addEventListener("click", () => (isOpen() ? close() : open()));
    list.addEventListener("click", (event) => {
      const index = options.indexOf(event.target.closest("[role=option]"));
      if (index >= 0) choose(index);
    });
    document.addEventListener("pointerdown", (event) => {
      if (isOpen() && !input.parentElement.contains(event.target)) close();
    });
  }
  combo($("cmbPipes"), (text) => form.editPipes(text), (entry) => form.choosePipes(entry));
  combo($("cmbAF"), (text) => form.editAirFilter(text), (entry) => form.chooseAirFilter(entry));

  // A new version is fetched whole beside the one in use and offered; taken, the page reloads
  // once from it, so that no page runs with another version's files.
  function offer(worker) {
    const note = $("update");
    const button = Object.assign(document.createElement("button"), { type: "button", textContent: note.dataset.action });
    button.addEventListener("click", () => worker.postMessage("take-over"));
    note.replaceChildren(Object.assign(document.createElement("span"), { textContent: note.dataset.text }), button);
    note.hidden = false;
    state.updateOffered = true;
  }
  if ("serviceWorker" in navigator && window.isSecureContext) {
    const hadController = !!navigator.serviceWorker.controller;
    let reloading = false;
    // A new version took over: asked for by Update, or because the browser found the old one
    // unused for a moment (the page reloading as the new one arrived). Either way the page
    // reloads from it, and says so.
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (hadController && !reloading) {
        reloading = true;
        sessionStorage.setItem("tunewell-updated", "1");
        location.reload();
      }
    });
    if (sessionStorage.getItem("tunewell-updated")) {
      sessionStorage.removeItem("tunewell-updated");
      const note = $("update");
      const close = Object.assign(document.createElement("button"), { type: "button", textContent: note.dataset.close });
      close.addEventListener("click", () => { note.hidden = true; });
      note.replaceChildren(Object.assign(document.createElement("span"), { textContent: note.dataset.updated }), close);
      note.hidden = false;
      state.updateTold = true;
    }
    navigator.serviceWorker.register("sw.js").then((registration) => {
      // The browser may have found the new version before this page asked: it is then
      // installing or waiting already.
      const watch = (worker) => {
        if (!worker) return;
        const ready = () => worker.state === "installed" && navigator.serviceWorker.controller && offer(worker);
        if (worker.state === "installed") ready();
        else worker.addEventListener("statechange", ready);
      };
      watch(registration.waiting || registration.installing);
      registration.addEventListener("updatefound", () => watch(registration.installing));
      // Asks for a new version on every visit: the browser's own check may come much later.
      return registration.update();
    }).catch((error) => console.warn("offline use is not available:", error));
  }

  async function instantiate() {
    const response = fetch("tunewell.wasm");
    try {
      return (await WebAssembly.instantiateStreaming(response, formImports)).instance;
    } catch (error) {
      // A host that sends the module with another type than application/wasm.
      const bytes = await (await fetch("tunewell.wasm")).arrayBuffer();
      return (await WebAssembly.instantiate(bytes, formImports)).instance;
    }
  }
  instantiate().then((instance) => {
    form = openForm(instance, decimalSeparator(navigator.languages));
    for (const action of waiting.splice(0)) action();
    showChoices();
    showResult();
    state.state = "running";
    state.ready = performance.now();
  }, (error) => {
    state.state = "failed";
    state.message = String(error);
    const note = $("update");
    note.textContent = note.dataset.failed;
    note.hidden = false;
    console.error(error);
  });
})();
