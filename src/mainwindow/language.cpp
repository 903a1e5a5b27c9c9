/*
 * Maps the user's language choice to and from its word in the settings file, resolves it against
 * the system locale, and installs the matching Qt translators on the application. install first
 * removes whatever an earlier call installed. It then loads either Qt's own Japanese texts or the
 * program's English translation from the first folder that holds it. The static list behind
 * installed() is the only state shared between calls, and installChosen runs the same path with
 * the stored choice.
 */
#include "mainwindow/language.h"

#include "mainwindow/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <vector>

namespace language {

namespace {

struct Named {
    Choice choice;
    const char* text;
};

// These words are written to and read back from the settings file. If one is changed, choiceOf
// returns nothing for values saved with the old word.
const Named kChoices[] = {
    {Choice::System, "System"},
    {Choice::Japanese, "Japanese"},
    {Choice::English, "English"},
};

// The translators this module put into the application, so that the next
// install can take them away again.
std::vector<QPointer<QTranslator>>& installed() {
    // QPointer entries turn null if a translator is deleted elsewhere, for example with the
    // application that parents it. Deleting a null pointer then does nothing.
    static std::vector<QPointer<QTranslator>> translators;
    return translators;
}

void removeInstalled() {
    for (const QPointer<QTranslator>& translator : installed())
        delete translator.data(); // leaves the application's list as it goes
    installed().clear();
}

bool load(const QString& name, const QStringList& folders) {
    for (const QString& folder : folders) {
        // The application is the parent, so a translator that is never removed is still freed with
        // the application. If this folder fails, unique_ptr deletes the translator and the next
        // folder gets a fresh one.
        auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (!translator->load(name, folder)) continue;
        QCoreApplication::installTranslator(translator.get());
        installed().emplace_back(translator.release());
        return true;
    }
    return false;
}

} // namespace

QString settingText(Choice choice) {
    for (const Named& named : kChoices) {
        if (named.choice == choice) return QString::fromLatin1(named.text);
    }
    // An empty string for any value not listed in kChoices.
    return {};
}

std::optional<Choice> choiceOf(const QString& text) {
    const QString word = text.trimmed();
    for (const Named& named : kChoices) {
        if (word.compare(QLatin1String(named.text), Qt::CaseInsensitive) == 0) return named.choice;
    }
    return std::nullopt;
}

Language forLocale(const QLocale& locale) {
    return locale.language() == QLocale::Japanese ? Language::Japanese : Language::English;
}

Language resolve(Choice choice, const QLocale& system) {
    switch (choice) {
    case Choice::Japanese:
        return Language::Japanese;
    case Choice::English:
        return Language::English;
    case Choice::System:
        break;
    }
    // System, and any value the switch does not name, falls through to the locale.
    return forLocale(system);
}

QStringList translationFoldersFor(const QString& programFolder) {
    const QDir program(programFolder);
    // For the program folder /opt/app/bin this gives /opt/app/bin/translations and then, after
    // cleanPath, /opt/app/share/vesk/translations.
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/vesk/translations")))};
}

QStringList translationFolders() {
    return translationFoldersFor(QCoreApplication::applicationDirPath());
}

bool install(Language language, const QStringList& folders) {
    removeInstalled();
    if (language == Language::Japanese) {
        // Without it the standard dialogs' buttons would stay English, which
        // is no failure of ours: the window's own texts are Japanese already.
        load(QStringLiteral("qtbase_ja"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
        return true;
    }
    return load(QStringLiteral("vesk_en"), folders);
}

void installChosen(const QStringList& folders) {
    install(resolve(LoadLanguageChoice(), QLocale::system()), folders);
}

} // namespace language
