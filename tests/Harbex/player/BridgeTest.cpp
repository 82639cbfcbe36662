/*
 * Checks the bridge between a component's script and native objects. The fixture adds an object
 * model named "shapes" to a player and loads a component whose "eval" handler runs the source text
 * it is sent. A test passes source to Check; it travels as an XML request into the script, from
 * there into the function table of Box, and comes back as text, errors included. Box counts its
 * living instances, which shows when a model or player lets go of its objects. The last tests
 * cover what the player itself refuses: malformed or too deeply nested requests, a second
 * component, and a script that grows while it is read.
 */
#include "OwnPlayer.h"
#include "support/Files.h"
#include "support/TestRoot.h"
#include "ui/dom/MiniDOM.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace test {
namespace {

using MiniDOM::FnDecl;
using MiniDOM::Object;
using Argv = const YOLEAtom*;

class Box final : public Object {
public:
    static const FnDecl functions[];
    // Raised by the constructor and lowered by the destructor, so a test can tell when native
    // objects are really destroyed.
    static inline int s_alive = 0;

    Box(MiniDOM::Extension& model, double initialWidth) : Object(model, functions), width(initialWidth) { ++s_alive; }
    ~Box() override { --s_alive; }

    double width;
};

// Leaves by a different kind of exception for each word. The type of the number matters: a handler
// for long does not catch an int. The last one throws a plain character pointer, which script sees
// as an unspecified exception.
YOLEAtom Fail(Object& self, unsigned, Argv argv)
{
    const std::string kind = self.atom2string(argv[1]);
    if (kind == "foundation")
        vora::KZIllegalArgument::Throw("bad %d", 1);
    if (kind == "standard")
        throw std::runtime_error("worse");
    if (kind == "number")
        throw 5L;
    throw "text";
}

// Makes a Date, sets a property of it through a method and reads another back.
YOLEAtom UseScript(Object& self, unsigned, Argv argv)
{
    const MiniDOM::Extension& model = self.getExtension();
    // The date starts at the epoch. Reading "year" from the caller's object can run script of its
    // own, such as a getter that throws, so an error may pass through this function on its way
    // back.
    const YOLEAtom date = model.asCreate("Date", {self.int2atom(0)});
    model.asCall(date, "setUTCFullYear", {model.asGet(argv[1], "year")});
    // Stored on the script's global object, where the test reads isDate by its bare name.
    model.asSet(model.asGetRoot(), "isDate",
                self.bool2atom(model.asGet(date, "constructor") == model.asGetClassObject("Date")));
    return model.asCall(date, "getUTCFullYear");
}

// The first entry gives the name and the table to inherit from, and the empty one ends the table.
// A getter or setter also serves as a property, so box.width = '4.5' runs setWidth; get_index
// answers box[21], and _delete answers the delete operator.
const FnDecl Box::functions[] = {
    {.name = "Box", .base = Object::functions},
    {"getWidth", [](Object& self, unsigned, Argv) { return self.double2atom(static_cast<Box&>(self).width); }},
    {"setWidth",
     [](Object& self, unsigned, Argv argv) {
         static_cast<Box&>(self).width = self.atom2double(argv[1]);
         return self.undefined();
     }},
    {"fail", Fail},
    {"get_index", [](Object& self, unsigned, Argv argv) { return self.int2atom(self.atom2int(argv[1]) * 2); }},
    {"getNothing", [](Object& self, unsigned, Argv) { return self.object2atom(nullptr); }},
    {"_delete", [](Object& self, unsigned,
                   Argv argv) { return self.atom2string(argv[1]) == "x" ? self.bool2atom(true) : throw 1L; }},
    {"echo", [](Object& self, unsigned, Argv argv) { return self.object2atom(self.atom2object(argv[1])); }},
    {"equal", [](Object& self, unsigned, Argv argv) { return self.bool2atom(self.atomIsEqual(argv[1], argv[2])); }},
    {"kind",
     [](Object& self, unsigned, Argv argv) {
         // This compares atoms, not doubles, since a double that is NaN is not even equal to
         // itself. The three tests add up as 1, 2 and 4, so null gives 0.
         const bool isNaN = argv[1] == self.NaN();
         return self.int2atom(self.atomIsObject(argv[1]) + 2 * self.atomIsUndefined(argv[1]) + 4 * isNaN);
     }},
    {"useScript", UseScript},
    {},
};

class BoxClass final : public MiniDOM::ObjectClass {
public:
    // Named "BoxClass" here, yet script finds the class as "Box" and gets null for "BoxClass".
    static inline const FnDecl functions[] = {{.name = "BoxClass", .base = ObjectClass::functions}, {}};

    using ObjectClass::ObjectClass;

    // argc leaves out argv[0], so a single argument is found at argv[1]. Any other count throws,
    // which script sees as an error.
    std::unique_ptr<Object> _create(unsigned argc, Argv argv) override
    {
        return argc == 1 ? std::make_unique<Box>(getExtension(), atom2double(argv[1]))
                         : throw std::logic_error("width?");
    }
};

// Returns the third argument of the event, and sendEvent turns it into a boolean: 'yes' gives true
// and '' gives false.
const FnDecl kEventHandler[] = {
    {"EventHandlerClass"}, {"kivraEvent", [](Object&, unsigned, Argv argv) { return argv[3]; }}, {}};

class BridgeTest : public testing::Test {
protected:
    BridgeTest() { Start(); }

    // This body runs before the members are destroyed, so the models go while the application
    // still exists.
    ~BridgeTest() override { MiniDOM::Extension::deleteAll(); }

    // A player with the model and the component.
    void Start()
    {
        // When called again, the new player is made before the assignment destroys the old one.
        player = std::make_unique<OwnPlayer>();
        // The model must be there before the component is loaded: the script uses shapes in its
        // first line, and a model added later does not become a global.
        MiniDOM::Extension& model = MiniDOM::Extension::add(player->Handle(), "shapes", false);
        model.addClass(std::make_unique<BoxClass>(model, BoxClass::functions));
        model.addClass(std::make_unique<MiniDOM::ObjectClass>(model, kEventHandler));
        // A width of 99 tells the root from the component's box, which has 3.
        model.setRoot(std::make_unique<Box>(model, 99));
        // The handler calls eval directly, so the source can use box. An error becomes its text
        // and its errorID, which reads "undefined" where the error has none.
        WriteFile(m_folder / "main.zbn", R"(
            const box = shapes.create("Box", 3);
            player.handleRequest("eval", source => {
                try {
                    return String(eval(source));
                } catch (error) {
                    return `${error} #${error.errorID}`;
                }
            });)");
        EXPECT_EQ(YOLEPlayerLoadComponent(player->Handle(), m_folder.Path().c_str()), kYOLESuccess);
    }

    std::string Evaluate(const std::string& source)
    {
        // The source goes into the XML without escaping, so it must not contain "<" or "&". Loops
        // in the tests therefore compare with !==.
        const std::string request =
            "<invoke name='eval'><arguments><string>" + source + "</string></arguments></invoke>";
        // Not null, so that a string can still be made from it if the call fails.
        const char* answer = "";
        EXPECT_EQ(YOLEPlayerCallExternalInterface(player->Handle(), request.c_str(), &answer), kYOLESuccess);
        return answer;
    }

    // The cases run in order in one player, so what one changes is seen by the next.
    void Check(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [source, expected] : cases)
            EXPECT_EQ(Evaluate(source), "<string>" + expected + "</string>") << source;
    }

private:
    TempFolder m_folder;
    // Set before the QApplication below is built, because Qt chooses its platform then. The
    // offscreen one needs no display.
    ScopedVariable m_platform{"QT_QPA_PLATFORM", "offscreen"};
    ScopedVariable m_runtimeFolder{"XDG_RUNTIME_DIR", m_folder.Path()};
    // QApplication keeps a reference to the count, so it must be declared first and outlive it.
    int m_argumentCount = 0;
    QApplication m_application{m_argumentCount, nullptr};

protected:
    // Declared last and therefore destroyed first, while the application still exists.
    std::unique_ptr<OwnPlayer> player;
};

TEST_F(BridgeTest, ScriptUsesNativeObjects)
{
    // The width stays 4.5 after the second case, as Object.entries shows. There the null from
    // getNothing joins as empty text. Deleting 'y' makes _delete throw 1, which comes out as false
    // and not as an error.
    Check({
        {"[box, shapes.findClass('Box'), shapes.findClass('BoxClass') === null]",
         "[DOMObject Box],[DOMClass Box],true"},
        {"box.width = '4.5', [box.width, box.getWidth(), shapes.root().width]", "4.5,4.5,99"},
        {"[box[21], 'width' in box, 'height' in box]", "42,true,false"},
        {"Object.entries(box).join(' ')", "width,4.5 nothing,"},
        {"['x', 'y'].map(name => Reflect.deleteProperty(box, name))", "true,false"},
        {"delete shapes.findClass('Box').anything", "true"},
        {"box.echo(box) === box", "true"},
        {"[[1.5, 1.5], ['a', 'a'], [box, box], [1, '1'], [{}, {}]].map(pair => box.equal(...pair))",
         "true,true,true,false,false"},
        {"[{}, undefined, 0 / 0, null].map(value => box.kind(value))", "1,2,4,0"},
        {"[box.useScript({year: 1999}), isDate]", "1999,true"},
        {"[shapes.sendEvent(0, 0, 'yes'), shapes.sendEvent(1, 1, '')]", "true,false"},
    });
}

// Garbage may be collected at any allocation, also in script that a native call runs while the script that made the
// call waits for it. Here it is collected at every allocation.
TEST_F(BridgeTest, ScriptThatANativeCallRunsStaysWholeWheneverGarbageIsCollected)
{
    const ScopedVariable collecting("QV4_MM_AGGRESSIVE_GC", "1");
    // The fixture's first player was made without the variable, so a second one is started under
    // it.
    Start();
    // The years 0 to 99 add up to 4950, so a single wrong answer would show.
    Check({{"let years = 0; for (let year = 0; year !== 100; ++year) years += box.useScript({year}); years", "4950"}});
}

TEST_F(BridgeTest, NativeFailuresBecomeScriptErrors)
{
    // Failed lookups carry an errorID of their own, and exceptions from native code carry 0. An
    // object that is not native cannot be echoed, and an unknown class gives null without an
    // error.
    Check({
        {"shapes.invoke(box, 'foo')", "ReferenceError: Box.foo is not a method #1006"},
        {"box.foo", "ReferenceError: Box.foo is undefined #1065"},
        {"box[3] = 1", "ReferenceError: Box[3] is undefined #1065"},
        {"box.fail('foundation')", "Error: bad 1 #0"},
        {"box.fail('standard')", "Error: worse #0"},
        {"box.fail('number')", "Error: YOLE error #5 #0"},
        {"box.fail('other')", "Error: Unspecified host exception #0"},
        {"box.echo({})", "Error: YOLE error #11 #0"},
        {"box.useScript({get year() { throw 'no year'; }})", "Error: no year #0"},
        {"shapes.create('Box')", "Error: width? #0"},
        {"shapes.create('Ball')", "null"},
    });
}

TEST_F(BridgeTest, ObjectsGoWithTheirModelOrTheirPlayer)
{
    Evaluate("shapes.root(), shapes.create('Box', 1)");
    // The root, the component's box and the one just created, which no variable holds.
    EXPECT_EQ(Box::s_alive, 3);
    MiniDOM::Extension::remove(player->Handle(), "shapes");
    // Script still holds its box, but the native object is gone with the model. Using it must give
    // an error, as the next line checks.
    EXPECT_EQ(Box::s_alive, 0);
    Check({{"box.width", "ReferenceError: The object model is not connected #undefined"}});

    // Once the component is loaded, the player only takes plug-ins.
    MiniDOM::Extension& late = MiniDOM::Extension::add(player->Handle(), "late", false);
    late.addClass(std::make_unique<BoxClass>(late, BoxClass::functions));
    Check({{"[typeof late, player.model('late').create('Box', 7).width]", "undefined,7"}});
    // Kept as a plain value, since after the reset there is no player to ask for it. The last call
    // must recognise that the handle no longer names a player.
    Opaque_YOLEPlayer* handle = player->Handle();
    player.reset();
    EXPECT_EQ(Box::s_alive, 0);
    EXPECT_EQ(YOLEPlayerChangeAttributes(handle, 0, 0), kYOLEInvalidParameter);
}

TEST_F(BridgeTest, ThePlayerRefusesWhatItShould)
{
    const char* answer = nullptr;
    EXPECT_EQ(YOLEPlayerCallExternalInterface(player->Handle(), "<invoke name='eval'>", &answer),
              kYOLEInvalidParameter);
    EXPECT_EQ(YOLEPlayerCallExternalInterface(player->Handle(), "<invoke name='other'/>", &answer), kYOLEScriptError);
    // As deep as a request may be, and deeper, inside the request itself.
    const auto nested = [](int depth) {
        // The arrays follow as a second argument, which the handler ignores, so a request that is
        // accepted answers "depth".
        std::string xml = "<invoke name='eval'><arguments><string>'depth'</string>";
        for (int level = 0; level < depth; ++level)
            xml += "<array><property id='0'>";
        for (int level = 0; level < depth; ++level)
            xml += "</property></array>";
        return xml + "</arguments></invoke>";
    };
    EXPECT_EQ(YOLEPlayerCallExternalInterface(player->Handle(), nested(255).c_str(), &answer), kYOLESuccess);
    EXPECT_STREQ(answer, "<string>depth</string>");
    // 256 is one level past the limit. A million levels would exhaust the stack of a parser that
    // recursed without one.
    for (const int depth : {256, 1'000'000}) {
        EXPECT_EQ(YOLEPlayerCallExternalInterface(player->Handle(), nested(depth).c_str(), &answer),
                  kYOLEInvalidParameter)
            << depth;
    }
    EXPECT_EQ(YOLEPlayerLoadComponent(player->Handle(), "/"), kYOLEInvalidState);
    // The third argument takes rights away, so both calls below are refused.
    YOLEPlayerChangeAttributes(player->Handle(), 0, kYOLEAttributeCallApplication | kYOLEAttributeLoadFiles);
    Check({
        {"player.load('main.zbn')", "Error: This player may not load files #undefined"},
        {"player.callApplication('f')", "Error: This player may not call its application #undefined"},
    });
}

// A component's script that grows while it is read is refused, as one that holds more than 64 MiB is, and not taken
// as its first 64 MiB. Whether the growth comes inside the read depends on the threads' timing, so the load is tried
// until it has.
TEST_F(BridgeTest, AComponentThatGrowsWhileItIsReadIsRefused)
{
    const TempFolder folder;
    const fs::path file = folder / "main.zbn";
    // A single comment line of exactly 63 MiB, so it is a valid script just under the limit.
    const std::string text = "//" + std::string((int64_t{63} << 20) - 2, 'a');
    bool grewInTime = false;
    for (int attempt = 0; attempt < 50 && !grewInTime; ++attempt) {
        WriteFile(file, text);
        // A new player each time, because one that has loaded a component refuses another.
        const OwnPlayer fresh;
        const int64_t before = BytesReadSoFar();
        FileGrower grower(file, std::string(1 << 20, 'b'), int64_t{32} << 20);
        const YOLEError result = YOLEPlayerLoadComponent(fresh.Handle(), folder.Path().c_str());
        const int64_t read = BytesReadSoFar() - before;
        grower.Stop();

        // Taken only as it was before it grew.
        EXPECT_THAT(result, testing::AnyOf(kYOLENotFound, kYOLESuccess));
        // A load that succeeds may read at most 512 KiB beyond the original text. A refused one
        // must stop before 68 MiB and not follow the file as it grows.
        EXPECT_LT(read, result == kYOLESuccess ? int64_t(text.size()) + (512 << 10) : int64_t{68} << 20);
        // Having read more than the original text shows that the growth came during the read. A
        // refusal after less reading does not count.
        grewInTime = result == kYOLENotFound && read > int64_t(text.size());
    }
    EXPECT_TRUE(grewInTime);
}

} // namespace
} // namespace test
