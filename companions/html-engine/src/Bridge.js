// Makes window.harbex. Runs in every document before the page's own scripts.
(() => {
    "use strict";
    if (location.protocol !== "file:")
        return;
    const publish = (name, value) => Object.defineProperty(window, name, { value });

    // Callbacks arrive in the top document, so its frames share its object.
    if (window !== top) {
        try {
            publish("harbex", top.harbex);
        } catch {
            // The top document is not a local one.
        }
        return;
    }

    // prompt() is the only call of a page that waits for the engine. Chromium cuts long prompts short.
    const prompt = window.prompt.bind(window);
    const { parse, stringify } = JSON;
    const partLength = 10000;

    function call(method, ...values) {
        const request = stringify([method, ...values.map((value) => String(value ?? ""))]);
        let start = 0;
        for (; request.length - start > partLength; start += partLength)
            prompt(start === 0 ? "harbex:first" : "harbex:next", request.substr(start, partLength));
        const answer = prompt(start === 0 ? "harbex:whole" : "harbex:last", request.substr(start));
        const result = answer ? parse(answer) : [];
        if (!Array.isArray(result))
            throw new Error(`harbex.${method}: ${result.error}`);
        return result[0];
    }

    // The prefix keeps what was meant for an earlier document from reaching this one's callbacks.
    const prefix = Math.random().toString(36).slice(2);
    const callbacks = new Map();
    let callbackCount = 0;
    let hasListened = false;

    function remember(entry) {
        const name = `${prefix}.${++callbackCount}`;
        callbacks.set(name, entry);
        return name;
    }

    publish("__harbexDeliver", (name, text) => {
        const { type, callback } = callbacks.get(name) ?? {};
        if (type === undefined)
            callbacks.delete(name);
        callback?.(text);
    });

    const harbex = {
        evalScript(script, callback) {
            call("evalScript", script, remember({ callback }));
        },

        addEventListener(type, callback) {
            // An earlier document cannot remove its own listeners as it goes.
            if (!hasListened)
                hasListened = call("removeAllEventListeners");
            return call("addEventListener", type, remember({ type: String(type), callback }));
        },

        removeEventListener(type, callback) {
            const isWanted = ([, entry]) => entry.type === String(type) && entry.callback === callback;
            const [name] = [...callbacks].find(isWanted) ?? [];
            callbacks.delete(name);
            return call("removeEventListener", type, name);
        },
    };

    for (const method of [
        "closeExtension", "dispatchEvent", "dumpInstallationInfo", "getExtensions", "getHostCapabilities",
        "getHostEnvironment", "getNetworkPreferences", "getSystemPath", "initResourceBundle", "requestOpenExtension",
        "ydmConnect", "ydmDisconnect", "ydmFetchAccessToken", "ydmFetchAccounts", "ydmSetProxyCredentials",
    ])
        harbex[method] = (...values) => call(method, ...values);

    publish("harbex", Object.freeze(harbex));
})();
