takePart(document.title, {
    evalScript: (script) => harbex.evalScript(script),
    environment: () => JSON.parse(harbex.getHostEnvironment()),
    dispatchEvent: harbex.dispatchEvent,
    listen: (type, callback) => harbex.addEventListener(type, (event) => callback(JSON.parse(event).data)),
    waitForHost: () => harbex.evalScript("wait"),
    onReskin: (callback) => harbex.addEventListener("com.orvel.vora.events.ThemeColorChanged", callback),
    close: harbex.closeExtension,
});
