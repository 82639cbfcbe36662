#pragma once

#include "player/Yole.h"

#include <QJSValue>

#include <deque>
#include <optional>

struct YOLEOpaqueAtom {
    QJSValue value;
};

namespace yole {

// The script values that a host holds atoms of, and the exception that is pending between the two.
class AtomStore {
public:
    // Drops the atoms made during its life, and hides an exception that was pending before it.
    class Scope {
    public:
        explicit Scope(AtomStore& store);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AtomStore& m_store;
        size_t m_size;
        std::optional<QJSValue> m_outerException;
    };

    AtomStore();

    YOLEAtom AtomOf(const QJSValue& value);
    static QJSValue ValueOf(YOLEAtom atom) { return atom ? atom->value : QJSValue(); }

    void SetException(const QJSValue& exception) { m_exception = exception; }
    std::optional<QJSValue> TakeException() { return std::exchange(m_exception, std::nullopt); }

private:
    std::deque<YOLEOpaqueAtom> m_atoms;
    std::optional<QJSValue> m_exception;
};

} // namespace yole
