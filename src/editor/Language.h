#pragma once

// The language the editor shows its texts in. One setting for the whole
// program: whoever shows text reads it, and follows its changes.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTranslator;

enum class Language {
    English,
    Traditional, // Traditional Chinese, the language the window opens in
    Simplified, // Simplified Chinese
};

// A first start (no choice kept from an earlier run) opens in this one.
constexpr Language kStartLanguage = Language::Traditional;

bool IsChinese(Language language);

// "en", "zh_TW", "zh_CN": the value kept in the settings and the ending of
// the translation file's name.
QString LanguageCode(Language language);

// The language a code names: the codes above, and the common spellings a
// person types ("zh", "zh-hant", "zh-hans", "zh-tw", "zh-cn"), in any case.
std::optional<Language> LanguageFromCode(const QString& code);

class LanguageSetting : public QObject {
    Q_OBJECT
public:
    static LanguageSetting& Instance();

    Language Current() const { return current; }

    // Puts the translation of our own texts for language in place of the
    // previous one (when the program carries one), and Qt's translation of
    // its own dialogs where the system has it, then tells every follower,
    // even when the language stays the same.
    void Set(Language language);

    // Whether the translation of the current language could be loaded
    // (always false for English, which needs none).
    bool TranslationLoaded() const { return translator != nullptr; }

signals:
    void Changed(Language language);

private:
    LanguageSetting();
    ~LanguageSetting() override;

    Language current = kStartLanguage;
    std::unique_ptr<QTranslator> translator;
    std::unique_ptr<QTranslator> qtTranslator; // Qt's own texts, when installed
};

inline Language CurrentLanguage()
{
    return LanguageSetting::Instance().Current();
}

// Runs apply now and again after every change of the language, for as long
// as context lives: the usual way a window keeps its texts in the language.
void FollowLanguage(QObject* context, std::function<void()> apply);
