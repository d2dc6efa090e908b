#pragma once

#include <optional>

// What a typed entry stands for: the value to take, or none, and then
// whether the text was a number beyond the control's range (which the box
// names) rather than no number at all.
struct TypedNumber {
    std::optional<int> raw;
    bool outOfRange = false;
};
