#pragma once

// The preset codes every front end reads: "F01".."F04" (the factory presets)
// and "U01".."U16" (the user presets), either case.

#include <QString>

#include <optional>

// "F01".."F04" are presets 0..3, "U01".."U16" 4..19; nullopt for any other.
std::optional<int> PresetCodeNumber(const QString& code);
