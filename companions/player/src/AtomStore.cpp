#include "AtomStore.h"

#include <algorithm>
#include <cmath>

namespace yole {

namespace {

bool IsNaN(const QJSValue& value)
{
    return value.isNumber() && std::isnan(value.toNumber());
}

bool HasSingleAtom(const QJSValue& value)
{
    return IsNaN(value) || !(value.isString() || value.isNumber());
}

} // namespace

AtomStore::Scope::Scope(AtomStore& store)
    : m_store(store), m_size(store.m_atoms.size()), m_outerException(store.TakeException())
{
}

AtomStore::Scope::~Scope()
{
    m_store.m_atoms.resize(m_size);
    m_store.m_exception = std::move(m_outerException);
}

AtomStore::AtomStore() : m_atoms{{QJSValue()}, {QJSValue::NullValue}, {std::nan("")}, {true}, {false}} {}

YOLEAtom AtomStore::AtomOf(const QJSValue& value)
{
    if (HasSingleAtom(value)) {
        const auto known = std::ranges::find_if(m_atoms, [&](const YOLEOpaqueAtom& atom) {
            return value.isNumber() ? IsNaN(atom.value) : value.strictlyEquals(atom.value);
        });
        if (known != m_atoms.end())
            return &*known;
    }
    m_atoms.push_back({value});
    return &m_atoms.back();
}

} // namespace yole
