#pragma once
// The language of the window. The texts in the code are the Japanese ones, so
// Japanese needs no translation; English comes from the translation file
// vesk_en.qm, made from translations/vesk_en.ts while building. The user
// chooses in the options (the system's language, Japanese or English); the
// choice is kept in vesk.ini and takes effect at the next start, since the
// window makes its texts once, when it is built.

#include <QString>
#include <QStringList>
#include <optional>

class QLocale;

namespace language {

enum class Choice { System, Japanese, English };
enum class Language { Japanese, English };

// The words that stand for each choice in the settings file; they never
// change with the language.
QString settingText(Choice choice);
// The choice a settings value names, in any letter case; nothing for any other text.
std::optional<Choice> choiceOf(const QString& text);

// Japanese under a ja* locale, English under every other one.
Language forLocale(const QLocale& locale);
// The language a choice gives under the system's locale.
Language resolve(Choice choice, const QLocale& system);

// Where the translation files of a program in this folder are looked for,
// first match wins: beside the program (the build tree, an unpacked copy) and
// in the share folder of its install prefix.
QStringList translationFoldersFor(const QString& programFolder);
// Those of the running program.
QStringList translationFolders();

// Makes the application speak the language from now on: for English, the
// program's translation from the first of the folders that holds it; for
// Japanese, Qt's own Japanese texts (the buttons of its standard dialogs) when
// the system has them. Translations installed by an earlier call are taken
// away first. False when English was asked for and no folder holds it: the
// texts then stay Japanese.
bool install(Language language, const QStringList& folders = translationFolders());

// The language the settings file asks for under the system's locale, installed.
void installChosen(const QStringList& folders = translationFolders());

} // namespace language
