#pragma once

#include "support/Files.h"

#include <chrono>
#include <functional>
#include <optional>

namespace test {

// Runs `work` in a forked child and waits for it to end. An expectation that fails there fails the test here. A child
// that is still at it after `limit` is killed, and fails the test as having run out of time.
void InChildProcess(const std::function<void()>& work, std::optional<std::chrono::seconds> limit = std::nullopt);

// The same in a child that is an ordinary user, so that a file whose mode shuts its owner out refuses it even when the
// tests run as root, whom no mode stops. Root becomes "nobody" there, after it has given `reachable` and all that it
// holds to that user; an ordinary user stays who it is.
void AsOrdinaryUser(const fs::path& reachable, const std::function<void()>& work);

} // namespace test
