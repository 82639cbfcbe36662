// The half of the player that is script. It runs as the body of a function of the global object and of the three
// native objects (Player, ObjectModels and StageTable), and gives components the global `player`.

// Calls pass their arguments as arrays, never spread. The engine's spread call leaves a slot of its stack unset while
// it takes the values from the iterator, and a collection of garbage that runs meanwhile marks whatever stale value
// lies there, which can bring the whole process down. These are taken before any component runs, which could replace
// them.
const {apply, construct} = Reflect;

// Script can throw anything, also a value that throws again when it is asked for its text.
function describeError(error) {
    try {
        const place = error instanceof Error && error.fileName ? ` (${error.fileName}:${error.lineNumber})` : "";
        return `${error}${place}`;
    } catch (unprintable) {
        return "An error that cannot be shown";
    }
}

function traceError(error) {
    native.trace(describeError(error));
}

// A file that does not compile gives its error in place of its function.
function compiled(result) {
    if (result instanceof Error)
        throw result;
    return result;
}

// Values as XML

function escapeXml(text) {
    return String(text).replace(/[&<>"\r]/g, character => `&#${character.charCodeAt(0)};`);
}

function toXml(value) {
    if (value === undefined || value === null || typeof value === "boolean")
        return `<${value}/>`;
    if (typeof value !== "object")
        return typeof value === "number" ? `<number>${value}</number>` : `<string>${escapeXml(value)}</string>`;
    const properties = Object.keys(value).map(id => `<property id="${escapeXml(id)}">${toXml(value[id])}</property>`);
    const tag = Array.isArray(value) ? "array" : "object";
    return `<${tag}>${properties.join("")}</${tag}>`;
}

// Classes

function findClass(path) {
    const found = path.split(".").reduce((scope, name) => scope && scope[name], global);
    if (typeof found !== "function")
        throw new ReferenceError(`${path} is not a class`);
    return found;
}

function defineClass(path, constructor) {
    const names = path.split(".");
    const className = names.pop();
    names.reduce((scope, name) => scope[name] || (scope[name] = {}), global)[className] = constructor;
}

// Object models

const kMethodFlag = 4;

// A proxy can only list what its target has, so the target gets a getter for each member.
function enumerate(proxy, target) {
    for (let next = models.nextEnumIndex(proxy, -1); next >= 0; next = models.nextEnumIndex(proxy, next)) {
        const index = next;
        const get = () => models.getEnumName(proxy, index, true);
        const name = models.getEnumName(proxy, index, false);
        Object.defineProperty(target, name, {get, enumerable: true, configurable: true});
    }
    return Object.keys(target);
}

function makeProxy(className) {
    const keyOf = name => /^(0|[1-9]\d{0,8})$/.test(name) ? Number(name) : name;
    const proxy = new Proxy({}, {
        get(target, name) {
            if (typeof name === "symbol")
                return name === Symbol.toStringTag ? className : undefined;
            if (models.getPropertyFlags(proxy, keyOf(name)) & kMethodFlag)
                return (...args) => models.invokeMethod(proxy, name, args);
            return models.getProperty(proxy, keyOf(name));
        },
        set: (target, name, value) => models.setProperty(proxy, keyOf(name), value),
        has: (target, name) => typeof name !== "symbol" && models.getPropertyFlags(proxy, keyOf(name)) !== 0,
        deleteProperty: (target, name) => models.deleteProperty(proxy, keyOf(name)),
        ownKeys: target => enumerate(proxy, target),
    });
    return proxy;
}

function model(name) {
    return {
        root: () => models.getRoot(name),
        findClass: className => models.findClass(name, className),
        create: (className, ...args) => models.createObject(name, className, args),
        invoke: (object, method, ...args) => models.invokeMethod(object, method, args),
        sendEvent: (target, type, data) => models.handleEvent(name, target, type, data),
    };
}

// Stages

const kId = Symbol("id");
const kLook = Symbol("look");
const kEdges = ["top", "bottom", "left", "right", "topLeft", "topRight", "bottomLeft", "bottomRight"];
const kWindowProperties = {active: 0, alwaysInFront: 1, bounds: 2, displayState: 3, maxSize: 4, minSize: 5, title: 6,
                           visible: 7, chrome: 8, transparent: 258};
const openStages = new Map();

class Stage {
    constructor(id) {
        this[kId] = id;
        this[kLook] = {text: "", color: "", background: ""};
    }

    get isOpen() { return openStages.has(this[kId]); }

    resize(width, height) { stages.resize(this[kId], Number(width), Number(height)); }
    activate() { stages.activate(this[kId]); }
    minimize() { stages.minimize(this[kId]); }
    restore() { stages.restore(this[kId]); }
    startMove() { return stages.startMove(this[kId]); }
    startResize(edge) { return stages.startResize(this[kId], kEdges.indexOf(edge) >>> 0); }

    close() {
        stages.close(this[kId]);
        stageClosed(this[kId]);
    }
}

["text", "color", "background"].forEach(name => Object.defineProperty(Stage.prototype, name, {
    get() { return this[kLook][name]; },
    set(value) {
        const look = Object.assign(this[kLook], {[name]: String(value)});
        stages.setLook(this[kId], look.text, look.color, look.background);
    },
}));

Object.keys(kWindowProperties).forEach(name => Object.defineProperty(Stage.prototype, name, {
    get() { return stages.getWindowProperty(this[kId], kWindowProperties[name]); },
    set(value) { stages.setWindowProperty(this[kId], kWindowProperties[name], value); },
}));

function openStage(name) {
    const id = stages.open(name);
    if (!id)
        throw new Error(`The application gives no stage for ${name}`);
    const stage = new Stage(id);
    openStages.set(id, stage);
    return stage;
}

function callHandler(stage, handler, args) {
    try {
        return stage && stage[handler] ? apply(stage[handler], stage, args) : false;
    } catch (error) {
        (stage.onError || traceError)(error);
        return false;
    }
}

function stageClosed(id) {
    const stage = openStages.get(id);
    openStages.delete(id);
    callHandler(stage, "onClose", []);
}

// What components see

const requestHandlers = new Map();

global.player = Object.freeze({
    defineClass,
    model,
    openStage,
    describeError,
    traceError,
    trace: text => native.trace(String(text)),
    later: callback => native.later(callback),
    // A relative path starts at the component's folder.
    load: path => native.load(path),
    compile: (path, ...parameters) => compiled(native.compile(path, parameters)),
    handleRequest: (name, handler) => { requestHandlers.set(name, handler); },
    callApplication: (name, ...args) => native.callApplication(
        `<invoke name="${escapeXml(name)}" returntype="xml"><arguments>${toXml(args)}</arguments></invoke>`),
});

// What the native half calls

const deferred = [];

const operations = {
    traceError,
    findClass,
    makeProxy,
    stageClosed,
    toText: String,
    toNumber: Number,
    toBoolean: Boolean,
    root: () => global,
    get: (object, name) => object[name],
    put: (object, name, value) => { object[name] = value; },
    invoke: (object, name, ...args) => apply(object[name], object, args),
    call: callback => compiled(callback)(),
    // A lone number is an element here, not a length.
    construct: (path, ...args) => path === "Array" ? args : construct(findClass(path), args),
    makeError: (type, message, errorID) => Object.assign(new (findClass(type))(message), {errorID}),
    publishModel: name => { global[name] = model(name); },
    stageEvent: (id, handler, ...args) => callHandler(openStages.get(id), handler, args),
    defer: (name, ...args) => { deferred.push(() => apply(operations[name], operations, args)); },
    runDeferred: () => deferred.shift()(),

    answerRequest(request) {
        if (!requestHandlers.has(request.name))
            throw new ReferenceError(`No handler for the request ${request.name}`);
        return toXml(apply(requestHandlers.get(request.name), undefined, request.arguments));
    },
};

// Answers whether the operation threw, and its exception or result.
return (name, ...args) => {
    try {
        return [false, apply(operations[name], operations, args)];
    } catch (error) {
        return [true, error];
    }
};
