/*
 * Matches one letter and two digits, then checks the number against that letter's count: F05 and
 * U00 give nullopt, while U01 becomes 1 - 1 + 4 = 4, right after the factory presets.
 */
#include "link/PresetCodes.h"

#include <QRegularExpression>

namespace {

constexpr int kFactoryPresets = 4;
constexpr int kUserPresets = 16;

} // namespace

std::optional<int> PresetCodeNumber(const QString& code)
{
    static const QRegularExpression form("^([FfUu])(\\d\\d)$");
    const QRegularExpressionMatch match = form.match(code);
    if (!match.hasMatch())
        return std::nullopt;
    const int n = match.captured(2).toInt();
    const bool factory = match.captured(1).toUpper() == "F";
    if (n < 1 || n > (factory ? kFactoryPresets : kUserPresets))
        return std::nullopt;
    return factory ? n - 1 : n - 1 + kFactoryPresets;
}
