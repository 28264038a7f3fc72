// Starts Tunewell's WebAssembly program on the page: checks what the browser must have, shows
// the download's progress, fits the form to a small screen, and says plainly what went wrong.
"use strict";
(function () {
  const script = document.currentScript;
  const canvas = document.getElementById("screen");
  const loading = document.getElementById("loading");
  const bar = document.getElementById("loading-bar");
  const message = document.getElementById("message");
  const formWidth = canvas.width, formHeight = canvas.height;
  const margin = 8;  // CSS pixels kept free around the form
  const page = (window.tunewellPage = { state: "loading" });

  function say(lines) {
    loading.hidden = true;
    message.replaceChildren(...lines.map((text) => Object.assign(document.createElement("p"), { textContent: text })));
    message.hidden = false;
    page.state = "failed";
    page.message = lines.join(" ");
  }
  const desktopHint = "The desktop builds for Linux and Windows run without it.";

  // A phone shows the whole form, scaled: the page is made as wide as the form needs for both
  // of its sides to fit the screen's shape, and the browser fits that width to the screen.
  // Zoom stays allowed, to enlarge what a finger must hit.
  const viewport = document.querySelector('meta[name="viewport"]');
  function fit() {
    const shape = window.innerHeight / window.innerWidth;
    const needed = Math.ceil(Math.max(formWidth + 2 * margin, (formHeight + 2 * margin) / shape));
    const content = screen.width >= needed ? "width=device-width" : `width=${needed}`;
    if (viewport.content !== content) viewport.content = content;
    page.viewportWidth = content;
  }
  fit();
  window.addEventListener("orientationchange", fit);
  window.addEventListener("resize", fit);

  // Touch reaches the program as a mouse would: a finger that lands moves the pointer there,
  // so that a finger resting on the result shows its breakdown as hovering does (a long press,
  // which is then no click), and a tap, once the finger lifts without having moved the page,
  // is a click (so a tap opens a list and a second tap chooses). Dragging and pinching stay the browser's, to pan and zoom. Qt 6.4 takes touch
  // as touch, and the lift of the press that opened a list then closes it unchosen.
  const stage = document.getElementById("stage");
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    stage.addEventListener(type, (event) => event.stopPropagation(), { capture: true });
  function forward(type, from, buttons) {
    canvas.dispatchEvent(new PointerEvent(type, {
      bubbles: true, cancelable: true, composed: true, pointerId: 1, pointerType: "mouse", isPrimary: true,
      clientX: from.clientX, clientY: from.clientY, screenX: from.screenX, screenY: from.screenY,
      button: type === "pointermove" ? -1 : 0, buttons,
    }));
  }
  // Qt captures the pointer that presses; a tap's pointer has lifted by the time its click
  // arrives, and capturing a pointer no longer down throws.
  for (const name of ["setPointerCapture", "releasePointerCapture"]) {
    const own = canvas[name].bind(canvas);
    canvas[name] = (id) => {
      try {
        own(id);
      } catch (error) {
        if (error.name !== "NotFoundError") throw error;
      }
    };
  }
  const longPress = 500;  // ms: a finger down longer only points
  let landed = false, landedAt = 0;
  const onTouch = (type, action) => stage.addEventListener(type, (event) => {
    if (event.pointerType === "mouse") return;
    event.stopPropagation();
    action(event);
  }, { capture: true });
  onTouch("pointerdown", (event) => {
    landed = true;
    landedAt = event.timeStamp;
    forward("pointermove", event, 0);
  });
  onTouch("pointermove", () => {});
  stage.addEventListener("contextmenu", (event) => event.preventDefault());
  onTouch("pointercancel", () => { landed = false; });  // the browser pans or zooms instead
  onTouch("pointerup", (event) => {
    if (!landed || event.timeStamp - landedAt > longPress) return;
    landed = false;
    canvas.focus({ preventScroll: true });
    forward("pointerdown", event, 1);
    forward("pointerup", event, 0);
  });

  function webGLSupported() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (error) {
      return false;
    }
  }
  if (typeof WebAssembly !== "object") {
    say(["This browser cannot run Tunewell: it lacks WebAssembly, or has it turned off.", desktopHint]);
    return;
  }
  if (!webGLSupported()) {
    say(["This browser cannot run Tunewell: WebGL is turned off or not available on this device.",
         "Turning on hardware acceleration in the browser's settings may help. " + desktopHint]);
    return;
  }

  if ("serviceWorker" in navigator && window.isSecureContext)
    // Asks for a new version on every visit: a registration that exists is otherwise kept as
    // it is, and the browser's own checks come later.
    navigator.serviceWorker.register("sw.js").then((registration) => registration.update())
      .catch((error) => console.warn("offline use or its update is not available:", error));

  async function download(url, expected) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      bar.value = Math.min(received / expected, 1);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const element = document.createElement("script");
      element.src = url;
      element.onload = resolve;
      element.onerror = () => reject(new Error(`${url} could not be loaded`));
      document.body.appendChild(element);
    });
  }

  function stopped(text) {
    say([`Tunewell stopped: ${text}`, "Reload the page to start it again."]);
  }

  async function start() {
    const expected = Number(script.dataset.wasmSize) || 1;
    const [bytes] = await Promise.all([download("tunewell.wasm", expected), loadScript("tunewell.js")]);
    const module = await WebAssembly.compile(bytes);
    const errors = [];
    await createQtAppInstance({
      qtContainerElements: [canvas],
      qtFontDpi: 96,
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(module, imports).then((instance) => done(instance, module), (error) => stopped(String(error)));
        return {};
      },
      locateFile: (file) => file,
      print: (text) => console.log(text),
      printErr: (text) => {
        errors.push(text);
        console.warn(text);
      },
      onAbort: (text) => stopped(errors.find((line) => line.startsWith("tunewell: ")) || String(text)),
    });
    // main() has run and shown the window; it is drawn in the next frame.
    requestAnimationFrame(() => requestAnimationFrame(() => {
      loading.hidden = true;
      page.state = "running";
      page.firstFrame = performance.now();
      canvas.focus({ preventScroll: true });
    }));
  }
  start().catch((error) => stopped(error.message || String(error)));
})();
