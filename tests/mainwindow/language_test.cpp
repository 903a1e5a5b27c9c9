// The window in two languages: the choice and the locale decide, the real
// window and its dialogs speak English from the built translation with no
// Japanese text left, Japanese is the code's own texts, and the choice made
// in the options is kept and taken at the next start.
#include "actionfixture.h"

#include "mainwindow/dialog.h"
#include "mainwindow/frmoption.h"
#include "mainwindow/language.h"
#include "mainwindow/settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

namespace {

using language::Choice;
using language::Language;

const QStringList kBuiltTranslations{QStringLiteral(VESK_TRANSLATIONS_DIR)};

// Kana, kanji and half-width katakana: a text holding any is Japanese.
bool isJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF66}-\\x{FF9F}]"));
    return text.contains(japanese);
}

// Every text the widget and its children show the user: titles, captions,
// menu items with their tips, list headers and the items of choice boxes.
// The languages' own names in the language box are shown as they are in
// either language, so the caller may leave them out.
QStringList shownTexts(const QWidget& top) {
    QStringList texts{top.windowTitle()};
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (const auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
        if (const auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
        if (const auto* box = qobject_cast<QGroupBox*>(widget)) texts << box->title();
        if (const auto* menu = qobject_cast<QMenu*>(widget)) texts << menu->title();
        if (const auto* edit = qobject_cast<QTextEdit*>(widget)) texts << edit->toPlainText();
        if (const auto* edit = qobject_cast<QPlainTextEdit*>(widget)) texts << edit->toPlainText();
        if (const auto* header = qobject_cast<QHeaderView*>(widget)) {
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        }
        if (const auto* choice = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < choice->count(); ++i)
                texts << choice->itemText(i);
        }
        texts << widget->toolTip();
        for (const QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The language shown under the system's locale, and the expected result of
// each choice there.
struct ResolveCase {
    const char* name;
    Choice choice;
    const char* locale;
    Language expected;
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, ChoiceAndLocaleGiveTheLanguage) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(language::resolve(c.choice, QLocale(QString::fromLatin1(c.locale))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Language, Resolve,
    ::testing::Values(ResolveCase{"SystemJapanese", Choice::System, "ja_JP", Language::Japanese},
                      ResolveCase{"SystemJapaneseWithoutCountry", Choice::System, "ja", Language::Japanese},
                      ResolveCase{"SystemEnglish", Choice::System, "en_US", Language::English},
                      ResolveCase{"SystemGerman", Choice::System, "de_DE", Language::English},
                      ResolveCase{"SystemChinese", Choice::System, "zh_CN", Language::English},
                      ResolveCase{"SystemC", Choice::System, "C", Language::English},
                      ResolveCase{"JapaneseUnderEnglish", Choice::Japanese, "en_US", Language::Japanese},
                      ResolveCase{"EnglishUnderJapanese", Choice::English, "ja_JP", Language::English}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

TEST(LanguageSetting, WordsReadBackInAnyCaseAndNothingElseIsAChoice) {
    for (const Choice choice : {Choice::System, Choice::Japanese, Choice::English}) {
        const QString word = language::settingText(choice);
        EXPECT_EQ(language::choiceOf(word), choice) << word.toStdString();
        EXPECT_EQ(language::choiceOf(word.toUpper()), choice) << word.toStdString();
        EXPECT_EQ(language::choiceOf(QLatin1Char(' ') + word + QLatin1Char(' ')), choice);
    }
    for (const char* other : {"", "ja", "en", "日本語", "Englishman"})
        EXPECT_EQ(language::choiceOf(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(LanguageSetting, FoundBesideTheBuiltProgram) {
    EXPECT_TRUE(language::install(Language::English,
                                  language::translationFoldersFor(QStringLiteral(VESK_PROGRAM_DIR))));
    EXPECT_EQ(frmMain::tr("ファイル(&F)"), QStringLiteral("&File"));
    language::install(Language::Japanese);
}

TEST(LanguageSetting, FoundInTheShareFolderOfAnInstallPrefix) {
    // The install's layout: the program in bin/, the translation under share/.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/vesk/translations")));
    ASSERT_TRUE(QFile::copy(kBuiltTranslations[0] + QStringLiteral("/vesk_en.qm"),
                            prefix.filePath(QStringLiteral("share/vesk/translations/vesk_en.qm"))));
    EXPECT_TRUE(language::install(Language::English,
                                  language::translationFoldersFor(prefix.filePath(QStringLiteral("bin")))));
    EXPECT_EQ(frmMain::tr("ファイル(&F)"), QStringLiteral("&File"));
    language::install(Language::Japanese);
}

TEST(LanguageSetting, EnglishWithoutItsFileStaysJapanese) {
    QTemporaryDir empty;
    EXPECT_FALSE(language::install(Language::English, {empty.path()}));
    EXPECT_EQ(frmMain::tr("ファイル(&F)"), QStringLiteral("ファイル(&F)"));
    language::install(Language::Japanese);
}

// The real window, made after the language is installed, as main() does.
class WindowLanguage : public UserActionTest {
protected:
    void SetUp() override {
        LanguageChoice = Choice::System;
        ASSERT_TRUE(language::install(languageShown(), kBuiltTranslations));
        UserActionTest::SetUp();
    }
    void TearDown() override {
        UserActionTest::TearDown();
        // The code's own texts and the first choice for the next test.
        language::install(Language::Japanese);
        LanguageChoice = Choice::System;
    }
    virtual Language languageShown() const = 0;

    // Opens the options dialog from the toolbar and hands it to `use` while
    // it is open; `use` must close it.
    void withOptionsOpen(const std::function<void(frmOption&)>& use) {
        bool ran = false;
        QTimer::singleShot(0, window.get(), [&] {
            auto* dialog = qobject_cast<frmOption*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            use(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        window->tlbMain->button(QStringLiteral("OPTION"))->trigger();
        ASSERT_TRUE(ran);
    }

    // What the user meets on a short round: the root and the search view,
    // a search, a save, the popup menus, the options and a chart's properties.
    QStringList roundOfTexts() {
        QStringList texts = shownTexts(*window);
        for (const QMenu* menu : {window->mTree, window->mList, window->mStack})
            texts << shownTexts(*menu);
        texts << window->trvFolders->nodeText(QStringLiteral("#0"))
              << window->trvFolders->nodeText(QStringLiteral("sresult"));
        choose(QStringLiteral("#0"));
        texts << window->ListTitle;
        addChart(QStringLiteral("Chart"), 0);
        blist().ExpandList(0);
        window->lvwList->setFocusedItem(1);
        window->ShowProperties();
        if (window->propertiesDialog()) texts << shownTexts(*window->propertiesDialog());
        choose(QStringLiteral("sresult"));
        texts << window->ListTitle;
        window->txtSearchWord->setText(QStringLiteral("Chart"));
        QTest::mouseClick(window->cmdSearch, Qt::LeftButton, {});
        blist().ListSave(programFile(QStringLiteral("saved.vsk")), false);
        blist().ListLoad(programFile(QStringLiteral("saved.vsk")), false);
        withOptionsOpen([&texts](frmOption& dialog) {
            QStringList options = shownTexts(dialog);
            // Each language is named in its own words.
            options.removeAll(QStringLiteral("日本語"));
            texts << options;
        });
        texts << statuses;
        texts.removeAll(QString());
        return texts;
    }
};

class EnglishWindow : public WindowLanguage {
    Language languageShown() const override { return Language::English; }
};

TEST_F(EnglishWindow, ShowsNoJapaneseText) {
    const QStringList texts = roundOfTexts();
    EXPECT_GT(texts.size(), 60) << "the round reached the menus, dialogs and status texts";
    for (const QString& text : texts)
        EXPECT_FALSE(isJapanese(text)) << "untranslated: " << text.toStdString();
}

TEST_F(EnglishWindow, MenusTitlesAndStatusSpeakEnglish) {
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->mifile[64]->text(), QStringLiteral("&Quit"));
    EXPECT_EQ(window->mTi[95]->text(), QStringLiteral("Re&name\tF2"));
    EXPECT_EQ(window->tlbMain->button(QStringLiteral("PLAY"))->toolTip(),
              QStringLiteral("Play the selected chart"));
    EXPECT_EQ(window->lvwList->columnCaption(QStringLiteral("TITLE")), QStringLiteral("Title"));
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#0")), QStringLiteral("BMS root"));
    choose(QStringLiteral("#0"));
    EXPECT_EQ(window->ListTitle, QStringLiteral("Root of the BMS list"));
    window->txtSearchWord->setText(QStringLiteral("x"));
    QTest::mouseClick(window->cmdSearch, Qt::LeftButton, {});
    EXPECT_TRUE(statuses.contains(QStringLiteral("Search complete."))) << statuses.join(u'|').toStdString();
}

TEST_F(EnglishWindow, StoredNamesStayAsTheyAre) {
    // A folder's name and the node keys are catalogue data: the language
    // changes only how the root and the search node are shown.
    const qint32 folder = addFolder(QStringLiteral("収録曲"), 0);
    EXPECT_EQ(window->trvFolders->nodeText(clsBMSList::KeyFor(folder)), QStringLiteral("収録曲"));
    ASSERT_TRUE(blist().ListSave(programFile(QStringLiteral("names.vsk")), true));
    clsBMSList reread;
    ASSERT_TRUE(reread.ListLoad(programFile(QStringLiteral("names.vsk")), true));
    EXPECT_EQ(reread.sDirName(folder), QStringLiteral("収録曲"));
}

class JapaneseWindow : public WindowLanguage {
    Language languageShown() const override { return Language::Japanese; }
};

TEST_F(JapaneseWindow, ShowsTheCodesOwnTexts) {
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(window->mifile[64]->text(), QStringLiteral("終了(&Q)"));
    EXPECT_EQ(window->trvFolders->nodeText(QStringLiteral("#0")), QStringLiteral("BMSルート"));
    const QStringList texts = roundOfTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("BMS Listのルート")));
    EXPECT_TRUE(texts.contains(QStringLiteral("検索完了.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("リアルタイムロード(&R)")));
}

TEST_F(JapaneseWindow, ChoiceInTheOptionsIsKeptAndTakenAtTheNextStart) {
    withOptionsOpen([](frmOption& dialog) {
        EXPECT_EQ(dialog.cboLanguage->currentData().toInt(), int(Choice::System));
        dialog.cboLanguage->setCurrentIndex(dialog.cboLanguage->findText(QStringLiteral("English")));
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton, {});
    });
    EXPECT_EQ(LanguageChoice, Choice::English);
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("ファイル(&F)")) << "taken only at the next start";
    window->close();
    EXPECT_EQ(LoadLanguageChoice(), Choice::English);

    // The next start, as main() makes it.
    language::installChosen(kBuiltTranslations);
    startAgain();
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(LanguageChoice, Choice::English) << "read back with the other settings";
}

TEST_F(JapaneseWindow, CloseBoxKeepsTheChoice) {
    withOptionsOpen([](frmOption& dialog) {
        dialog.cboLanguage->setCurrentIndex(dialog.cboLanguage->findText(QStringLiteral("English")));
        dialog.close();
    });
    EXPECT_EQ(LanguageChoice, Choice::System);
}

// The settings file names the language only once the user has chosen one.
TEST_F(JapaneseWindow, SettingsFileNamesTheLanguageOnlyOnceChosen) {
    window->close();
    const auto iniText = [this] {
        QFile file(programFile(QStringLiteral("vesk.ini")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll());
    };
    EXPECT_FALSE(iniText().contains(QStringLiteral("[Interface]")));
    LanguageChoice = Choice::Japanese;
    SaveSettings();
    EXPECT_TRUE(iniText().contains(QStringLiteral("[Interface]\r\nLanguage=Japanese\r\n")));
    LanguageChoice = Choice::System;
    SaveSettings();
    EXPECT_TRUE(iniText().contains(QStringLiteral("[Interface]\r\nLanguage=System\r\n")))
        << "a choice back to the system's is written over the old one";
}

// Run by ctest under LANG=ja_JP.UTF-8, en_US.UTF-8 and none, each naming the
// language it expects in VESK_EXPECTED_LANGUAGE: with no choice in the
// settings, the system's locale decides.
class SystemLocaleWindow : public UserActionTest {
protected:
    void SetUp() override {
        expected = qEnvironmentVariable("VESK_EXPECTED_LANGUAGE");
        if (expected.isEmpty()) GTEST_SKIP() << "run by ctest under a chosen LANG";
        // No settings file yet: the choice is the system's.
        language::installChosen(kBuiltTranslations);
        UserActionTest::SetUp();
    }
    void TearDown() override {
        UserActionTest::TearDown();
        language::install(Language::Japanese);
    }
    QString expected;
};

TEST_F(SystemLocaleWindow, LangDecides) {
    const QString file = window->mnuFile->title();
    if (expected == QLatin1String("Japanese"))
        EXPECT_EQ(file, QStringLiteral("ファイル(&F)"));
    else
        EXPECT_EQ(file, QStringLiteral("&File"));
}

} // namespace
