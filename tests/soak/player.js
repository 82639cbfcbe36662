stage.text = extension.id;
takePart(extension.id, {
    evalScript: (script) => Harbex.evalScript(extension.id, "report", script),
    environment: () => Harbex.getHostEnvironment(extension.id),
    dispatchEvent: (...values) => Reflect.apply(Harbex.dispatchEvent, Harbex, values),
    listen: (type, callback) => extension.addEventListener(type, (event) => callback(event.data)),
    // Only one script of a player runs at a time, so a loop inside one would keep the others from reporting.
    waitForHost: () => Harbex.loseFocus(extension.id),
    onReskin: (callback) => extension.addNoticeListener("HarbexReskin", callback),
    close: () => stage.close(),
});
