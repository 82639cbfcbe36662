#include "StageTable.h"

#include "Player.h"
#include "Stage.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace yole {

namespace {

constexpr YOLESize kDefaultSize{200, 200};
constexpr double kLargestExtent = 16383;

// Script measures from the top of the screen and delegates from its bottom. The conversion is its own inverse.
double FlipY(double y)
{
    return QGuiApplication::primaryScreen()->size().height() - y;
}

double ToExtent(double number)
{
    return std::isnan(number) ? 0 : std::clamp(number, -kLargestExtent, kLargestExtent);
}

OrvlYOLEStageProperty DefaultProperty(uint number)
{
    using enum YOLEStagePropertyId;
    switch (const auto id = static_cast<YOLEStagePropertyId>(number)) {
    case Bounds:
        return {id, YOLERect{0, FlipY(0), kDefaultSize.width, kDefaultSize.height}};
    case MaxSize:
        return {id, YOLESize{kLargestExtent, kLargestExtent}};
    case MinSize:
        return {id, YOLESize{0, 0}};
    case Title:
        return {id, std::string()};
    case DisplayState:
    case Chrome:
        return {id, uint32_t{0}};
    default:
        return {id, false};
    }
}

struct ToScript {
    QJSValue operator()(bool value) const { return value; }
    QJSValue operator()(uint32_t value) const { return value; }
    QJSValue operator()(const std::string& text) const { return QString::fromStdString(text); }

    QJSValue operator()(YOLESize size) const
    {
        QJSValue object = engine.newObject();
        object.setProperty("width", size.width);
        object.setProperty("height", size.height);
        return object;
    }

    QJSValue operator()(YOLERect rect) const
    {
        QJSValue object = (*this)(YOLESize{rect.width, rect.height});
        object.setProperty("x", rect.x);
        object.setProperty("y", FlipY(rect.y));
        return object;
    }

    QJSEngine& engine;
};

struct FromScript {
    void operator()(bool& flag) const { flag = value.toBool(); }
    void operator()(uint32_t& number) const { number = value.toUInt(); }
    void operator()(std::string& text) const { text = value.toString().toStdString(); }
    void operator()(YOLESize& size) const { size = {Extent("width"), Extent("height")}; }
    void operator()(YOLERect& rect) const
    {
        rect = {Extent("x"), FlipY(Extent("y")), Extent("width"), Extent("height")};
    }

    double Extent(const char* name) const { return ToExtent(value.property(name).toNumber()); }

    const QJSValue& value;
};

} // namespace

int StageTable::Add(Stage& stage)
{
    m_stages[++m_lastId] = &stage;
    return m_lastId;
}

void StageTable::DisconnectAll()
{
    while (!m_stages.empty())
        m_stages.rbegin()->second->Disconnect();
}

Stage* StageTable::Find(int id) const
{
    const auto entry = m_stages.find(id);
    return entry == m_stages.end() ? nullptr : entry->second;
}

OrvlYOLEStageDelegateProtocol* StageTable::DelegateOf(int id) const
{
    const Stage* stage = Find(id);
    return stage ? stage->stageDelegate() : nullptr;
}

int StageTable::open(const QString& name)
{
    YOLECocoaPlayerRequestNewStageArgs args{name.toStdString()};
    OrvlYOLEStageDelegateProtocol* delegate = m_player.MainDelegate();
    if (!delegate || !delegate->orvlYOLEPlayerRequestNewStage(args))
        return 0;
    const auto entry = std::ranges::find_if(m_stages, [&](auto& each) { return each.second == args.newStage; });
    const int id = entry == m_stages.end() ? 0 : entry->first;
    resize(id, kDefaultSize.width, kDefaultSize.height);
    return id;
}

void StageTable::close(int id)
{
    if (Stage* stage = Find(id))
        stage->Disconnect();
}

void StageTable::setLook(int id, const QString& text, const QString& color, const QString& background)
{
    if (Stage* stage = Find(id))
        stage->SetLook({text, QColor(color), QColor(background)});
}

QJSValue StageTable::getWindowProperty(int id, uint property)
{
    OrvlYOLEStageProperty record = DefaultProperty(property);
    if (auto* delegate = DelegateOf(id))
        delegate->orvlYOLEStageGetProperty(record);
    return std::visit(ToScript{m_player.Engine()}, record.value);
}

void StageTable::setWindowProperty(int id, uint property, const QJSValue& value)
{
    OrvlYOLEStageProperty record = DefaultProperty(property);
    std::visit(FromScript{value}, record.value);
    if (auto* delegate = DelegateOf(id))
        delegate->orvlYOLEStageSetProperty(record);
}

void StageTable::resize(int id, double width, double height)
{
    if (auto* delegate = DelegateOf(id))
        delegate->orvlYOLEStageRequestSize({ToExtent(width), ToExtent(height)});
}

void StageTable::activate(int id)
{
    if (auto* delegate = DelegateOf(id))
        delegate->orvlYOLEStageRequestActivate();
}

void StageTable::minimize(int id)
{
    if (auto* delegate = DelegateOf(id))
        delegate->orvlYOLEStageRequestMinimize();
}

void StageTable::restore(int id)
{
    if (auto* delegate = DelegateOf(id))
        delegate->orvlYOLEStageRequestRestore();
}

bool StageTable::startMove(int id)
{
    auto* delegate = DelegateOf(id);
    return delegate && delegate->orvlYOLEStageRequestStartMove();
}

bool StageTable::startResize(int id, uint edgeOrCorner)
{
    auto* delegate = DelegateOf(id);
    return delegate && delegate->orvlYOLEStageRequestStartResize(edgeOrCorner);
}

} // namespace yole
