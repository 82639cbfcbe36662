#include "Player.h"

#include "InvokeXml.h"
#include "Stream.h"

#include <cstdio>
#include <set>

namespace yole {

namespace {

// Never destroyed, because a host may end its players from an exit handler.
std::set<Opaque_YOLEPlayer*>& RunningPlayers()
{
    static auto& players = *new std::set<Opaque_YOLEPlayer*>;
    return players;
}

} // namespace

std::shared_ptr<Player> Player::Create(OrvlYOLEStage& mainStage, bool isDebug)
{
    auto player = std::make_shared<Player>(mainStage, isDebug);
    RunningPlayers().insert(player.get());
    return player;
}

std::shared_ptr<Player> Player::Find(Opaque_YOLEPlayer* handle)
{
    return RunningPlayers().contains(handle) ? static_cast<Player*>(handle)->shared_from_this() : nullptr;
}

Player::Player(OrvlYOLEStage& mainStage, bool isDebug) : m_mainStage(&mainStage), m_isDebug(isDebug)
{
    const QString path = ":/yole/Prelude.js";
    const QJSValue prelude = Compile(ReadTextFile(path).value_or(""), path, {"global", "native", "models", "stages"});
    m_attempt = prelude.call({m_engine.globalObject(), Expose(*this), Expose(m_models), Expose(m_stages)});
}

void Player::ShutDown()
{
    RunningPlayers().erase(this);
    m_mainStage = nullptr;
    m_engine.setInterrupted(true);
    m_models.DisconnectAll();
    m_stages.DisconnectAll();
}

YOLEError Player::LoadComponent(const QString& folder)
{
    if (HasComponent())
        return kYOLEInvalidState;
    const QString path = QDir(folder).absoluteFilePath("main.zbn");
    const std::optional<QString> source = ReadTextFile(path);
    if (!source)
        return kYOLENotFound;
    m_hasComponent = true;
    m_folder.setPath(folder);
    return Run("call", {Compile(*source, path, {})}) ? kYOLESuccess : kYOLEScriptError;
}

YOLEError Player::CallExternalInterface(const QString& request, const char*& answer)
{
    const std::optional<QJSValue> call = ReadInvokeXml(m_engine, request);
    if (!call)
        return kYOLEInvalidParameter;
    const std::optional<QJSValue> result = Run("answerRequest", {*call});
    if (!result)
        return kYOLEScriptError;
    m_answer = result->toString().toStdString();
    answer = m_answer.c_str();
    return kYOLESuccess;
}

Player::Outcome Player::Attempt(const char* operation, const QJSValueList& arguments)
{
    const QJSValue outcome = m_attempt.call(QJSValueList{operation} + arguments);
    // An interrupted script answers an error instead of the pair.
    if (!outcome.isArray())
        return {true, outcome};
    return {outcome.property(0).toBool(), outcome.property(1)};
}

std::optional<QJSValue> Player::Run(const char* operation, const QJSValueList& arguments)
{
    const Outcome outcome = Attempt(operation, arguments);
    if (!outcome.hasThrown)
        return outcome.value;
    Attempt("traceError", {outcome.value});
    return std::nullopt;
}

void Player::RunLater(const char* operation, const QJSValueList& arguments)
{
    // The arguments wait in the script's own queue, so that no script value is left in an event after the engine.
    Attempt("defer", QJSValueList{operation} + arguments);
    const auto runNext = [this] {
        if (const auto player = Find(this))
            player->Run("runDeferred", {});
    };
    QMetaObject::invokeMethod(this, runNext, Qt::QueuedConnection);
}

OrvlYOLEStageDelegateProtocol* Player::MainDelegate() const
{
    return m_mainStage ? m_mainStage->stageDelegate() : nullptr;
}

QJSValue Player::callApplication(const QString& request)
{
    if (!(m_attributes & kYOLEAttributeCallApplication) || !MainDelegate())
        return Throw("This player may not call its application");
    const std::optional<std::string> answer = MainDelegate()->orvlYOLEPlayerAppFunction(request.toStdString());
    if (!answer || answer->empty())
        return {};
    const std::optional<QJSValue> value = ReadInvokeXml(m_engine, QString::fromStdString(*answer));
    return value ? *value : Throw("The application's answer is not well-formed");
}

QJSValue Player::load(const QString& path)
{
    if (!(m_attributes & kYOLEAttributeLoadFiles) || !MainDelegate())
        return Throw("This player may not load files");
    const std::optional<QString> text = RequestTextFile(*MainDelegate(), m_folder.absoluteFilePath(path));
    return text ? *text : Throw("Cannot load " + path);
}

QJSValue Player::compile(const QString& path, const QStringList& parameters)
{
    const QJSValue source = load(path);
    return source.isString() ? Compile(source.toString(), m_folder.absoluteFilePath(path), parameters) : source;
}

void Player::trace(const QString& text) const
{
    if (m_isDebug)
        std::fprintf(stderr, "Yole: %s\n", qUtf8Printable(text));
}

QJSValue Player::Expose(QObject& object)
{
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return m_engine.newQObject(&object);
}

// Answers a function with the source as its body, or a syntax error.
QJSValue Player::Compile(const QString& source, const QString& path, const QStringList& parameters)
{
    return m_engine.evaluate("(function (" + parameters.join(", ") + ") { 'use strict'; " + source + "\n})", path);
}

QJSValue Player::Throw(const QString& message)
{
    m_engine.throwError(message);
    return {};
}

} // namespace yole
