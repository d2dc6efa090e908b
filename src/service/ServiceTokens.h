#pragma once

// The service's bearer tokens: the write token, made on first start, and an
// optional read token that allows GET requests only.

#include <QByteArray>
#include <QString>

#include <optional>

// 32 random bytes as hex: 256 bits, well past guessing.
constexpr int kTokenBytes = 32;

struct TokenFile {
    bool ok = false;
    QByteArray token;
    bool created = false;
    QString problem; // why it could not be read or made
};

// Reads the token in path (its first line); when create and the file does not
// exist, makes it with a new random token, readable by its owner only (0600).
TokenFile ReadTokenFile(const QString& path, bool create);

// Equal in time that does not depend on where they differ or on their lengths.
bool TokensEqual(const QByteArray& given, const QByteArray& expected);

enum class Access { None, Read, Write };

class ServiceTokens {
public:
    ServiceTokens(QByteArray writeToken, QByteArray readToken)
        : writeToken(std::move(writeToken))
        , readToken(std::move(readToken))
    {
    }
    // The access a bare token gives.
    Access Check(const QByteArray& token) const;
    // The access an Authorization header ("Bearer TOKEN") gives.
    Access CheckHeader(const QByteArray& header) const;

private:
    QByteArray writeToken;
    QByteArray readToken; // empty: none
};
