// Runs in the host's script engine, before the page's first evalScript.
function addShape(kind, color) {
    canvas.add(kind, color, 60 + Math.random() * 520, 60 + Math.random() * 320, 50 + Math.random() * 90);
}
