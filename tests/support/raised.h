#pragma once

#include <functional>

// The number of the RuntimeError that `call` raises, or 0 when it raises none.
[[nodiscard]] int RaisedNumber(const std::function<void()>& call);
