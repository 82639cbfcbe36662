#pragma once

#include "util/IKZLog.h"

namespace kzfoundation::impl {

// What is left to a log is LogV.
class AbstractLog : public util::IKZLog {
public:
    using IKZLog::Log;

    void Describe(data::IKZStringAppender& out) const override;
    Level GetLevel() const override { return m_level.load(std::memory_order_relaxed); }
    void SetLevel(Level level) override { m_level.store(level, std::memory_order_relaxed); }
    void Log(Level level, const data::IKZString* message) override { LogV(level, "%@", {message}); }

protected:
    static const char* NameOf(Level level);

private:
    std::atomic<Level> m_level{kInfo};
};

} // namespace kzfoundation::impl
