#pragma once

// The checks a write request passes before a room is asked to do anything,
// the same for every way a request comes in (the HTTP API, the MQTT topics).
// Each returns the reason a request is refused, or an empty text.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

struct FieldInfo;

// The codes as the page shows them, in capitals; userOnly: U01..U16 only.
std::optional<int> ParsePresetCode(const QString& code, bool userOnly);
// A body that is one JSON object, no key given twice.
QString CheckJsonObject(const QByteArray& body, QJsonObject& object);
// {"preset": "F02"}.
QString CheckRecall(const QJsonObject& body, int& presetNumber);
// {"key": "mic.gain", "raw": 40} or {"key": "mic.gain", "text": "-20dB"}.
QString CheckSet(const QJsonObject& body, const FieldInfo*& field, std::uint32_t& raw);
// Members other than these are a mistake of the client's, not something to skip.
QString CheckOnlyMembers(const QJsonObject& body, const QStringList& allowed);
