/*
 * Carries out a page's request, a JSON array of a method name and its arguments, by calling the
 * library and returning the answer as JSON. CallScriptApi looks the name up in a fixed table,
 * whose forwarders adapt the list of texts to each method's parameters. An answer is an array,
 * empty for a method without a result, whereas a call too large for the link yields an object with
 * an error.
 */
#include "ScriptApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

namespace html_engine {
namespace {

using Texts = std::vector<Text>;
using Forwarder = std::function<QJsonArray(const Library&, Texts)>;
using Entry = std::pair<Text, Forwarder>;

QJsonArray ToJson(const Text& text)
{
    return {QString::fromStdString(text)};
}

// Covers bool too, which becomes true or false and not a number.
QJsonArray ToJson(std::integral auto value)
{
    return {value};
}

// As anywhere in JavaScript, a call may bring too few or too many arguments.
template <class Result, std::same_as<Text>... Args>
Entry Forward(Method<Result(Args...)> method)
{
    return {method.name, [method](const Library& library, Texts texts) {
                // Missing arguments become empty texts and surplus ones are dropped: a method of
                // two parameters called with "a" gets "a" and "".
                texts.resize(sizeof...(Args));
                [[maybe_unused]] auto next = texts.begin();
                // The braces matter: they fix evaluation from left to right, so each next++ takes
                // the text that belongs to its parameter.
                std::tuple arguments{library, method, Args(std::move(*next++))...};
                if constexpr (std::is_void_v<Result>) {
                    std::apply(&Library::CallUnlessTooLarge<Result, Args...>, std::move(arguments));
                    return QJsonArray();
                } else {
                    return ToJson(std::apply(&Library::CallUnlessTooLarge<Result, Args...>, std::move(arguments)));
                }
            }};
}

// A method that takes the whole list gets it at whatever length the page sent.
Entry Forward(Method<bool(Texts)> method)
{
    return {method.name, [method](const Library& library, Texts texts) {
                return ToJson(library.CallUnlessTooLarge(method, std::move(texts)));
            }};
}

// All of the library that a page can reach.
const std::map<Text, Forwarder> kMethods{
    Forward(Server::addEventListener),
    Forward(Server::closeExtension),
    Forward(Server::dispatchEvent),
    Forward(Server::dumpInstallationInfo),
    Forward(Server::evalScript),
    Forward(Server::getExtensions),
    Forward(Server::getHostCapabilities),
    Forward(Server::getHostEnvironment),
    Forward(Server::getNetworkPreferences),
    Forward(Server::getSystemPath),
    Forward(Server::initResourceBundle),
    Forward(Server::removeAllEventListeners),
    Forward(Server::removeEventListener),
    Forward(Server::requestOpenExtension),
    Forward(Server::ydmConnect),
    Forward(Server::ydmDisconnect),
    Forward(Server::ydmFetchAccessToken),
    Forward(Server::ydmFetchAccounts),
    Forward(Server::ydmSetProxyCredentials),
};

} // namespace

// A request may be large, so each form of it goes as soon as the next has been made.
QString CallScriptApi(const Library& library, QString request)
{
    QByteArray json = std::exchange(request, {}).toUtf8();
    QJsonArray items = QJsonDocument::fromJson(std::exchange(json, {})).array();
    // An unlisted name ends here with a null string, which differs from the [] of a method without
    // a result.
    const auto method = kMethods.find(items.at(0).toString().toStdString());
    if (method == kMethods.end())
        return {};

    Texts texts;
    // Item 0 is the name. An argument that is not a JSON string, such as 5, turns into an empty
    // text.
    for (qsizetype index = 1; index < items.size(); ++index)
        texts.push_back(items.at(index).toString().toStdString());
    items = QJsonArray();
    try {
        // CallUnlessTooLarge is used so that this one failure reaches the page; a call refused for
        // another reason looks like an empty result.
        return QJsonDocument(method->second(library, std::move(texts))).toJson(QJsonDocument::Compact);
    } catch (const platform::LinkTooLarge& error) {
        return QJsonDocument(QJsonObject{{"error", error.what()}}).toJson(QJsonDocument::Compact);
    }
}

} // namespace html_engine
