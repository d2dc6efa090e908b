/*
 * Holds the program's language, swaps the installed translators when it changes and tells
 * followers. Set removes the old translators, loads the new ones and emits Changed last, so a
 * follower that loads its texts then already gets the new language.
 */
#include "editor/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool IsChinese(Language language)
{
    return language != Language::English;
}

QString LanguageCode(Language language)
{
    switch (language) {
    case Language::English: break;
    case Language::Traditional: return QStringLiteral("zh_TW");
    case Language::Simplified: return QStringLiteral("zh_CN");
    }
    return QStringLiteral("en");
}

std::optional<Language> LanguageFromCode(const QString& code)
{
    // Brings spellings to one form before comparing: " zh-Hant " becomes "zh_hant".
    const QString c = code.trimmed().toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (c == QLatin1String("en"))
        return Language::English;
    // A bare "zh" counts as Traditional.
    for (const char* traditional : { "zh", "zh_tw", "zh_hant", "zh_hk" }) {
        if (c == QLatin1String(traditional))
            return Language::Traditional;
    }
    for (const char* simplified : { "zh_cn", "zh_hans", "zh_sg" }) {
        if (c == QLatin1String(simplified))
            return Language::Simplified;
    }
    return std::nullopt;
}

LanguageSetting::LanguageSetting() = default;

LanguageSetting::~LanguageSetting() = default;

LanguageSetting& LanguageSetting::Instance()
{
    static LanguageSetting setting;
    return setting;
}

void LanguageSetting::Set(Language language)
{
    current = language;
    // Uninstalled before they are deleted. For English both pointers then stay null, which is what
    // TranslationLoaded reports.
    for (std::unique_ptr<QTranslator>* old : { &translator, &qtTranslator }) {
        if (*old) {
            QCoreApplication::removeTranslator(old->get());
            old->reset();
        }
    }
    if (IsChinese(language)) {
        // First, so that ours, searched before it, win where both have a text.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + LanguageCode(language),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(qt.get()))
            qtTranslator = std::move(qt);
        // Built into the editor; a program without them shows English.
        auto next = std::make_unique<QTranslator>();
        if (next->load(QStringLiteral(":/i18n/tunsora_") + LanguageCode(language))
            && QCoreApplication::installTranslator(next.get()))
            translator = std::move(next);
    }
    emit Changed(language);
}

void FollowLanguage(QObject* context, std::function<void()> apply)
{
    // Must run before the connect below, whose lambda moves apply away. Passing context there ends
    // the connection when that object is destroyed.
    apply();
    QObject::connect(&LanguageSetting::Instance(), &LanguageSetting::Changed, context,
        [apply = std::move(apply)] { apply(); });
}
