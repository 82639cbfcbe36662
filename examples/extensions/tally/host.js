// Runs in the host's script engine, before the panel's first evalScript.
function describeCanvas() {
    return JSON.stringify({ title: canvas.title, count: canvas.count });
}

function addDot() {
    canvas.add("circle", "#2a9d8f", 40 + Math.random() * 560, 40 + Math.random() * 360, 24);
}

function clearCanvas() {
    canvas.clear();
}
