/*
 * Turns an archiver result code into text. It searches a fixed table of codes and texts in order,
 * then puts the caller's library name and archive kind in place of the LHA wording. A code that is
 * not in the table gets a fixed prefix followed by the code in upper-case hexadecimal.
 */
#include "archive/errstring.h"

namespace arc {
namespace {

// One table row, pairing a result code with its UTF-16 text, which lives in static storage for the
// whole run.
struct Message {
    qint32 code;
    const char16_t* text;
};

// The LHA library's texts; the other libraries put their own name in place
// of "UnLHA32.DLL" and their archive kind in place of "Lzh".
constexpr Message kMessages[] = {
    {0x8005, u"展開する為のﾃﾞｨｽｸの空きが足りません。"},
    {0x8006, u"展開先のﾌｧｲﾙはﾘｰﾄﾞｵﾝﾘｰです。"},
    {0x8007, u"ﾕｰｻﾞｰによって展開をｽｷｯﾌﾟされました。"},
    {0x8008, u"格納ﾌｧｲﾙの種類がMS-DOSで扱える形式(BINARY 及び TEXT)以外です。"},
    {0x8009, u"UnLHA32.DLLで扱えない格納ﾓｰﾄﾞで格納されています。"},
    {0x800A, u"格納ﾌｧｲﾙにﾊﾟｽﾜｰﾄﾞがかかっています。"},
    {0x800B, u"格納ﾌｧｲﾙがUnLHA32.DLLが対応していないﾊﾞｰｼﾞｮﾝの形式です。"},
    {0x800C, u"格納ﾌｧｲﾙのﾁｪｯｸｻﾑが合っていません。"},
    {0x800D, u"展開時にﾌｧｲﾙを開けませんでした。"},
    {0x800E, u"より新しいﾌｧｲﾙが展開先に存在しています。"},
    {0x800F, u"ﾌｧｲﾙは解凍先に存在していません。"},
    {0x8010, u"ﾌｧｲﾙが展開先に既に存在しています。"},
    {0x8011, u"格納ﾌｧｲﾙ数が限界を超えている。処理は正常に行われているが、限界を超えた部分については情報は選ら"
             u"れない。"},
    {0x8012, u"ﾃﾞｨﾚｸﾄﾘが作成できません。"},
    {0x8013, u"展開中に書き込みｴﾗｰが生じました。"},
    {0x8014, u"Lzhﾌｧｲﾙのﾊﾌﾏﾝｺｰﾄﾞが壊れています。"},
    {0x8015, u"Lzhﾌｧｲﾙのｺﾒﾝﾄﾍｯﾀﾞが壊れています。"},
    {0x8016, u"Lzhﾌｧｲﾙのﾍｯﾀﾞのﾁｪｯｸｻﾑが合っていません。"},
    {0x8017, u"Lzhﾌｧｲﾙのﾍｯﾀﾞが壊れています。"},
    {0x8018, u"Lzhﾌｧｲﾙを開く事が出来ません。"},
    {0x8019, u"Lzhﾌｧｲﾙ名の指定がされていません。"},
    {0x801A, u"Lzhﾌｧｲﾙの読み込み時に読み込みｴﾗｰが出ました。"},
    {0x801B, u"指定されたﾌｧｲﾙはLzhﾌｧｲﾙではありません。"},
    {0x801C, u"ｺﾏﾝﾄﾞ指定が間違っています。"},
    {0x801D, u"作業用のためのﾋｰﾌﾟﾒﾓﾘが不足しています。"},
    {0x801E, u"ｸﾞﾛｰﾊﾞﾙﾒﾓﾘが不足しています。"},
    {0x801F, u"既に別のﾌﾟﾛｾｽからUnLHA32.DLLが呼ばれています。"},
    {0x8020, u"ﾕｰｻﾞｰによって解凍を中断されました。"},
    {0x8025, u"作業ﾌｧｲﾙがｵｰﾌﾟﾝできません。"},
};

} // namespace

QString errorMessage(qint32 code, QStringView libraryName, QStringView archiveKind) {
    // Zero is success, so it gives an empty string without searching the table.
    if (code == 0) return QString();
    for (const Message& message : kMessages) {
        if (message.code == code) {
            // The text is copied out of the table, so the replacements below never touch the
            // shared table.
            QString text = QString::fromUtf16(message.text);
            // The library name goes in first and "Lzh" is replaced second, so a library name that
            // itself contains "Lzh" would also be rewritten. Both replacements are case-sensitive.
            text.replace(QStringLiteral("UnLHA32.DLL"), libraryName.toString());
            text.replace(QStringLiteral("Lzh"), archiveKind.toString());
            return text;
        }
    }
    // The code is cast to unsigned before formatting, so a negative code such as -1 gives
    // "FFFFFFFF" rather than a minus sign. Code 0x8030 gives "8030".
    return QStringLiteral("未知のｴﾗｰです。&H") + QString::number(quint32(code), 16).toUpper();
}

} // namespace arc
