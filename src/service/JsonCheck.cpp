/*
 * A single forward walk over the raw bytes finds the first key repeated within one object. Value
 * looks at the first character and hands on to String, Object or Array, and the last two call
 * Value again for what they hold. They share one position, pos, which only moves forward. A false
 * result ends the whole walk at once, with the path left in found.
 */
#include "service/JsonCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

class Scanner {
public:
    explicit Scanner(const QByteArray& text)
        : text(text)
    {
    }

    // False once a duplicate is found; found holds its path.
    bool Value(const QString& path)
    {
        Space();
        if (pos >= text.size())
            return true;
        const char c = text[pos];
        if (c == '{')
            return Object(path);
        if (c == '[')
            return Array(path);
        if (c == '"') {
            String();
            return true;
        }
        // Numbers and literals: up to the next delimiter.
        while (pos < text.size() && !IsDelimiter(text[pos]))
            ++pos;
        return true;
    }

    QString found;

private:
    static bool IsDelimiter(char c)
    {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void Space()
    {
        while (pos < text.size()
            && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
    }

    // The decoded string at pos; pos moves past it.
    QString String()
    {
        // pos stands on the opening quote, so raw keeps both quotes and is a complete JSON string.
        const qsizetype start = pos++;
        while (pos < text.size() && text[pos] != '"') {
            // The character after a backslash is skipped too, so the escaped quote in "a\"b" does
            // not end the string.
            if (text[pos] == '\\')
                ++pos;
            ++pos;
        }
        ++pos;
        const QByteArray raw = text.mid(start, pos - start);
        return QJsonDocument::fromJson("[" + raw + "]").array().at(0).toString();
    }

    bool Object(const QString& path)
    {
        ++pos;
        // Each object has its own set, so the same key in a nested or neighbouring object is no
        // duplicate.
        QSet<QString> keys;
        for (;;) {
            Space();
            if (pos >= text.size() || text[pos] == '}') {
                ++pos;
                return true;
            }
            if (text[pos] == ',') {
                ++pos;
                continue;
            }
            const QString key = String();
            const QString keyPath = path.isEmpty() ? key : path + '.' + key;
            if (keys.contains(key)) {
                found = keyPath;
                return false;
            }
            keys.insert(key);
            Space();
            ++pos; // ':'
            if (!Value(keyPath))
                return false;
        }
    }

    bool Array(const QString& path)
    {
        ++pos;
        for (int index = 0;;) {
            Space();
            if (pos >= text.size() || text[pos] == ']') {
                ++pos;
                return true;
            }
            if (text[pos] == ',') {
                ++pos;
                continue;
            }
            // In {"a":[1,{"b":1,"b":2}]} the path grows from a to a[1] to a[1].b, which ends up in
            // found.
            if (!Value(QString("%1[%2]").arg(path).arg(index++)))
                return false;
        }
    }

    const QByteArray& text;
    qsizetype pos = 0;
};

} // namespace

QString DuplicateKey(const QByteArray& text)
{
    Scanner scanner(text);
    scanner.Value(QString());
    return scanner.found;
}
