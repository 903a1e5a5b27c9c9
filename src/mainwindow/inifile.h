#pragma once
// A settings file in the INI format: each call reads the file afresh (nothing
// is cached, so two running copies see each other's writes) and each change
// rewrites it atomically. Values are code page 932; names are matched without
// regard to letter case; lines the class does not touch stay as they were.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

class clsIniFile {
public:
    // Values longer than this many bytes are cut at a character boundary: the
    // readers of this format hand out at most 32,767 characters with the NUL.
    static constexpr qsizetype kValueBufferBytes = 32767;
    // The two list calls deliver their names in a buffer of this many
    // characters, each name followed by a NUL and the list by one more.
    static constexpr qsizetype kListBufferChars = 32767;
    // A settings file holds a handful of keys; a larger file is not one we
    // wrote: it is read as empty, and a change moves it aside, unchanged, as
    // "vesk.ini.damaged" before the file is written anew.
    static constexpr qint64 kMaxFileBytes = 1 << 20;

    const QString& Filename() const { return filename_; }
    void setFilename(const QString& path) { filename_ = path; }
    const QString& Section() const { return section_; }
    void setSection(const QString& name) { section_ = name; }

    // The key's value in Section; strDefault when the key, the file or the value is missing or empty.
    QString GetString(const QString& strKey, const QString& strDefault) const;
    // Writes the key into Section, creating file and section as needed; false when the file could not be
    // written.
    bool SetString(const QString& strKey, const QString& strValue);
    // Writes several keys, of any sections, in one replacement of the file: a
    // process that ends in the middle leaves all of them written or none.
    struct Setting {
        QString section;
        QString key;
        QString value;
    };
    bool SetStrings(const QList<Setting>& settings);
    // The leading decimal number of the key's value (0 when it has none); lngDefault when the value is empty.
    qint32 GetInteger(const QString& strKey, qint32 lngDefault) const;
    void DeleteKeyName(const QString& strKey);
    // Removes the named section; an empty name means Section, and strSection is set to it.
    void DeleteSection(QString& strSection);
    // The file's section names into strSection; returns their count.
    int EmnumSection(QStringList& strSection) const;
    // Every "key=value" line of Section into strSectionString; returns their count.
    int EnumSectionString(QStringList& strSectionString) const;

    // Splits a NUL-separated list: each text before a NUL is an entry; an empty
    // entry ends the list, as does text with no NUL after it.
    static QStringList SplitNulList(QStringView buffer);

private:
    QString filename_;
    QString section_;
};
