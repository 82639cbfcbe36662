// What pages and player content have in common. `library` hides how each of them reaches the host.
function takePart(id, library) {
    const name = `${id}#${Math.random().toString(36).slice(2)}`;
    const report = (text) => library.evalScript(`|${id} ${text}|`);
    const reportSkin = () => report(`skin ${library.environment().appSkinInfo.baseFontSize}`);
    let count = 0;

    function send(scope) {
        const event = `${name} ${scope} ${++count}`;
        report(`sends ${event}`);
        library.dispatchEvent("soak.numbered", scope, "TestHost", id, event);
        report(`sent ${name}`);
    }

    function hear(event) {
        report(`hears ${name} ${event}`);
        if (Math.random() < 0.002)
            library.waitForHost();
    }

    library.listen("soak.numbered", hear);
    library.listen(`soak.order.${name}`, (order) => order === "close" ? library.close() : order.split(" ").forEach(send));
    library.onReskin(reportSkin);
    report(`up ${name}`);
    reportSkin();
}
