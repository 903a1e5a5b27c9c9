<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>AddTableDialog</name>
    <message>
        <source>難易度表を追加</source>
        <translation>Add Difficulty Table</translation>
    </message>
    <message>
        <source>難易度表のURL、またはファイル(&amp;U):</source>
        <translation>Table &amp;URL or file:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: vesk [--help | --version]

A catalogue of BMS rhythm-game charts with a preview player. Drop chart
folders and archives on its window; everything is done there.

  -h, --help     show this help and exit
  -v, --version  show the version and exit

The catalogue (default.vsk) and the settings (vesk.ini) are kept in
~/.local/share/vesk, or beside the program when it runs from its build
folder.
</source>
        <translation>Usage: vesk [--help | --version]

A catalogue of BMS rhythm-game charts with a preview player. Drop chart
folders and archives on its window; everything is done there.

  -h, --help     show this help and exit
  -v, --version  show the version and exit

The catalogue (default.vsk) and the settings (vesk.ini) are kept in
~/.local/share/vesk, or beside the program when it runs from its build
folder.
</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>NoteViewPicture</name>
    <message>
        <source>[wavLoadQueue] %1</source>
        <translation>[wavLoadQueue] %1</translation>
    </message>
</context>
<context>
    <name>ProgressDisplay</name>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取り込みを中止します。見つかった曲は登録されます (Esc)</source>
        <translation>Stops the import; the charts found so far are kept (Esc)</translation>
    </message>
    <message>
        <source>登録 %1 曲、検索 %2 フォルダ: %3</source>
        <translation>%1 charts filed, %2 folders walked: %3</translation>
    </message>
    <message>
        <source>再スキャンを中止します。読み直した曲はそのままです (Esc)</source>
        <translation>Stops the rescan; the charts read again so far stay as read (Esc)</translation>
    </message>
    <message>
        <source>再スキャン %1 / %2 曲</source>
        <translation>Rescanned %1 of %2 charts</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>cArc</name>
    <message>
        <source>&apos;%1&apos; のﾊﾝﾄﾞﾙの取得に失敗したのサ<byte value="xd"/>ヽ( ´ー｀)丿ﾌｯ</source>
        <translation>&apos;%1&apos; could not be opened.</translation>
    </message>
</context>
<context>
    <name>clsBMSList</name>
    <message>
        <source>展開が上限の %1 MB に達したため、書庫の残りは読み込みませんでした: </source>
        <translation>Extraction reached its limit of %1 MB, so the rest of the archive was not read: </translation>
    </message>
    <message>
        <source>BMS読み込み中... </source>
        <translation>Reading BMS... </translation>
    </message>
    <message>
        <source>検索中...</source>
        <translation>Searching... </translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The list file was moved, unchanged, to %1.</source>
        <translation>The list file was moved, unchanged, to %1.</translation>
    </message>
    <message>
        <source>The list file could not be moved aside either: it stays as it is at %1 and is not saved over when vesk ends.</source>
        <translation>The list file could not be moved aside either: it stays as it is at %1 and is not saved over when vesk ends.</translation>
    </message>
    <message>
        <source>保存しています...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>保存完了(%1ms)</source>
        <translation>Saved (%1 ms)</translation>
    </message>
    <message>
        <source>an error occured in list saving process!</source>
        <translation>An error occurred while saving the list!</translation>
    </message>
    <message>
        <source>リストを開いています...</source>
        <translation>Opening the list...</translation>
    </message>
    <message>
        <source>listfile %1is not exist.</source>
        <translation>The list file %1 does not exist.</translation>
    </message>
    <message>
        <source>読み込み完了(%1ms)</source>
        <translation>Loaded (%1 ms)</translation>
    </message>
    <message>
        <source>an error occured in list loading process!</source>
        <translation>An error occurred while loading the list!</translation>
    </message>
    <message>
        <source>The list is not saved: %1 could not be read at its last load and is kept as it is.</source>
        <translation>The list is not saved: %1 could not be read at its last load and is kept as it is.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Filename</translation>
    </message>
    <message>
        <source>BMSルート</source>
        <translation>BMS root</translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>ツリーを展開しています...</source>
        <translation>Building the tree...</translation>
    </message>
    <message>
        <source>リストを展開しています...</source>
        <translation>Filling the list...</translation>
    </message>
    <message>
        <source> / ハッシュ値を保存できませんでした: %1</source>
        <translation> / the digests could not be saved: %1</translation>
    </message>
    <message>
        <source> / ハッシュ値のファイルが壊れていたため、%1 に写しを残しました</source>
        <translation> / the digest file was damaged; a copy was kept as %1</translation>
    </message>
    <message>
        <source> / ハッシュ値のファイルを読めなかったため、%1 に移しました</source>
        <translation> / the digest file could not be read and was moved to %1</translation>
    </message>
    <message>
        <source> / ハッシュ値のファイルを読めませんでした: %1</source>
        <translation> / the digest file could not be read: %1</translation>
    </message>
    <message>
        <source>重複</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>再スキャン中... </source>
        <translation>Rescanning... </translation>
    </message>
    <message>
        <source>再スキャン中... %1 / %2</source>
        <translation>Rescanning... %1 / %2</translation>
    </message>
    <message>
        <source>%1 件 (読み直し %2, ハッシュ値 %3, ファイルなし %4)</source>
        <translation>%1 charts (%2 read again, %3 digests, %4 files gone)</translation>
    </message>
    <message>
        <source>再スキャンを中止しました: </source>
        <translation>Rescan stopped: </translation>
    </message>
    <message>
        <source>再スキャン完了: </source>
        <translation>Rescan done: </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>終了(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>新規作成</source>
        <translation>New</translation>
    </message>
    <message>
        <source>リストの新規作成</source>
        <translation>New list</translation>
    </message>
    <message>
        <source>リストを開く</source>
        <translation>Open list</translation>
    </message>
    <message>
        <source>リストを保存</source>
        <translation>Save list</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>選択された曲の再生</source>
        <translation>Play the selected chart</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>現在演奏中のBMSを停止</source>
        <translation>Stop the chart playing now</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>オプションの設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>New list - vesk</source>
        <translation>New list - vesk</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>検索条件</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>検索語句(&amp;W):</source>
        <translation>&amp;Word:</translation>
    </message>
    <message>
        <source>Search(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>BMS Listのルート</source>
        <translation>Root of the BMS list</translation>
    </message>
    <message>
        <source>リストの検索</source>
        <translation>Search the list</translation>
    </message>
    <message>
        <source>削除(&amp;D)	Del</source>
        <translation>&amp;Delete	Del</translation>
    </message>
    <message>
        <source>名前の変更(&amp;N)	F2</source>
        <translation>Re&amp;name	F2</translation>
    </message>
    <message>
        <source>新規フォルダの作成(&amp;N)</source>
        <translation>&amp;New folder</translation>
    </message>
    <message>
        <source>リストから削除(&amp;D)</source>
        <translation>&amp;Delete from list</translation>
    </message>
    <message>
        <source>全てを選択</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>プロパティ(&amp;R)</source>
        <translation>P&amp;roperties</translation>
    </message>
    <message>
        <source>リストから削除(&amp;D)	Del</source>
        <translation>&amp;Delete from list	Del</translation>
    </message>
    <message>
        <source>スタックリストをクリア(&amp;C)	Ctrl+Del</source>
        <translation>&amp;Clear the stack list	Ctrl+Del</translation>
    </message>
    <message>
        <source>全てを選択	Ctrl+A</source>
        <translation>Select all	Ctrl+A</translation>
    </message>
    <message>
        <source>検索しています...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>検索完了.</source>
        <translation>Search complete.</translation>
    </message>
    <message>
        <source>vesk level 0</source>
        <translation>vesk level 0</translation>
    </message>
    <message>
        <source>No private temporary folder could be made, so charts inside archives cannot be read or played until vesk is started again.</source>
        <translation>No private temporary folder could be made, so charts inside archives cannot be read or played until vesk is started again.</translation>
    </message>
    <message>
        <source>スタックリスト</source>
        <translation>Stack list</translation>
    </message>
    <message>
        <source>ノートビュー</source>
        <translation>Note view</translation>
    </message>
    <message>
        <source>すべて再スキャン(&amp;R)</source>
        <translation>&amp;Rescan All</translation>
    </message>
    <message>
        <source>重複</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>再スキャン(&amp;R)</source>
        <translation>&amp;Rescan</translation>
    </message>
    <message>
        <source>難易度表(&amp;T)</source>
        <translation>&amp;Tables</translation>
    </message>
    <message>
        <source>難易度表を追加(&amp;A)...</source>
        <translation>&amp;Add Difficulty Table...</translation>
    </message>
    <message>
        <source>すべて更新(&amp;U)</source>
        <translation>&amp;Update All</translation>
    </message>
    <message>
        <source>更新(&amp;U)</source>
        <translation>&amp;Update</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
</context>
<context>
    <name>frmOption</name>
    <message>
        <source>vesk Option</source>
        <translation>vesk Options</translation>
    </message>
    <message>
        <source>リアルタイムロード(&amp;R)</source>
        <translation>&amp;Realtime load</translation>
    </message>
    <message>
        <source>WAVファイルを再生中に読み込みます。再生開始までのレスポンスは
非常に高いですが、読み込み時間が長いと演奏がもたります。</source>
        <translation>Loads the WAV files while the chart plays. Playback starts at once,
but when loading takes long the playing lags.</translation>
    </message>
    <message>
        <source>[アーカイブ時] 必要ファイルだけ展開(&amp;A)</source>
        <translation>[Archives] Extract only the files needed (&amp;A)</translation>
    </message>
    <message>
        <source>ちなみに言っておきますが、それ相応のスペックが要求されます(^^;</source>
        <translation>Just so you know, this needs a machine to match (^^;</translation>
    </message>
    <message>
        <source>information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>言語(&amp;L):</source>
        <translation>&amp;Language:</translation>
    </message>
    <message>
        <source>システム</source>
        <translation>System</translation>
    </message>
    <message>
        <source>次回の起動から使われます</source>
        <translation>Used from the next start</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>[認識ファイル形式]</source>
        <translation>[Recognised file types]</translation>
    </message>
    <message>
        <source>[アーカイバDLLのバージョン]</source>
        <translation>[Archiver library versions]</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Not Installed</translation>
    </message>
</context>
<context>
    <name>modArcGlobal</name>
    <message>
        <source>Cleaning up Temprary directory...</source>
        <translation>Cleaning up the temporary folder...</translation>
    </message>
</context>
<context>
    <name>modBMPlay</name>
    <message>
        <source>Can&apos;t detect archive type.</source>
        <translation>Can&apos;t detect the archive type.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Seeking... -&gt; </source>
        <translation>Seeking... -&gt; </translation>
    </message>
    <message>
        <source>The chart&apos;s archive expands beyond %1 MB: keysounds past that are left silent.</source>
        <translation>The chart&apos;s archive expands beyond %1 MB: keysounds past that are left silent.</translation>
    </message>
    <message>
        <source>%1 keysounds are left silent: the chart&apos;s sounds would take more than %2 MB.</source>
        <translation>%1 keysounds are left silent: the chart&apos;s sounds would take more than %2 MB.</translation>
    </message>
    <message>
        <source>Extracting Archive...</source>
        <translation>Extracting the archive...</translation>
    </message>
    <message>
        <source>No sound device was found: charts play without sound.</source>
        <translation>No sound device was found: charts play without sound.</translation>
    </message>
    <message>
        <source>i-kwo:01 - Play completed</source>
        <translation>i-kwo:01 - Play completed</translation>
    </message>
    <message>
        <source>i-kwo:01 Playing - &lt;%1/%2&gt; [%3/%4] (BPM: %5) [numQueue: %6]</source>
        <translation>i-kwo:01 Playing - &lt;%1/%2&gt; [%3/%4] (BPM: %5) [numQueue: %6]</translation>
    </message>
</context>
<context>
    <name>propertytext</name>
    <message>
        <source>%1 のプロパティ</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>TITLE:</source>
        <translation>TITLE:</translation>
    </message>
    <message>
        <source>ARTIST:</source>
        <translation>ARTIST:</translation>
    </message>
    <message>
        <source>GENRE:</source>
        <translation>GENRE:</translation>
    </message>
    <message>
        <source>BPM:</source>
        <translation>BPM:</translation>
    </message>
    <message>
        <source>PLAYER:</source>
        <translation>PLAYER:</translation>
    </message>
    <message>
        <source>PLAYLEVEL:</source>
        <translation>PLAYLEVEL:</translation>
    </message>
    <message>
        <source>RANK:</source>
        <translation>RANK:</translation>
    </message>
    <message>
        <source>NOTES:</source>
        <translation>NOTES:</translation>
    </message>
    <message>
        <source>WAV/BMP:</source>
        <translation>WAV/BMP:</translation>
    </message>
    <message>
        <source>7Line-BMS:</source>
        <translation>7Line-BMS:</translation>
    </message>
    <message>
        <source>Random:</source>
        <translation>Random:</translation>
    </message>
    <message>
        <source>MIDI:</source>
        <translation>MIDI:</translation>
    </message>
    <message>
        <source>STAGE-BMP:</source>
        <translation>STAGE-BMP:</translation>
    </message>
    <message>
        <source>FILENAME:</source>
        <translation>FILENAME:</translation>
    </message>
    <message>
        <source>FILEDATE:</source>
        <translation>FILEDATE:</translation>
    </message>
    <message>
        <source>(未計算: フォルダを再スキャンすると求まります)</source>
        <translation>(not known yet: rescan the folder to work it out)</translation>
    </message>
    <message>
        <source>(譜面ファイルを読めません)</source>
        <translation>(the chart file cannot be read)</translation>
    </message>
    <message>
        <source>MD5:</source>
        <translation>MD5:</translation>
    </message>
    <message>
        <source>SHA256:</source>
        <translation>SHA256:</translation>
    </message>
    <message>
        <source>MISSING-WAV:</source>
        <translation>MISSING-WAV:</translation>
    </message>
    <message>
        <source>TABLES:</source>
        <translation>TABLES:</translation>
    </message>
    <message>
        <source>カタログにありません</source>
        <translation>not in the catalogue</translation>
    </message>
</context>
<context>
    <name>tables::TableFetcher</name>
    <message>
        <source>Only http, https and files can be read: %1</source>
        <translation>Only http, https and files can be read: %1</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 cannot be read</translation>
    </message>
    <message>
        <source>%1 is larger than a table can be</source>
        <translation>%1 is larger than a table can be</translation>
    </message>
    <message>
        <source>%1 did not answer in time</source>
        <translation>%1 did not answer in time</translation>
    </message>
    <message>
        <source>A redirect led away from the web: %1</source>
        <translation>A redirect led away from the web: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 answered %2</source>
        <translation>%1 answered %2</translation>
    </message>
    <message>
        <source>%1 is neither a difficulty table nor its header</source>
        <translation>%1 is neither a difficulty table nor its header</translation>
    </message>
    <message>
        <source>%1 is no table header</source>
        <translation>%1 is no table header</translation>
    </message>
    <message>
        <source>%1 is no table data</source>
        <translation>%1 is no table data</translation>
    </message>
</context>
<context>
    <name>tables::TableShelf</name>
    <message>
        <source>%1 could not be kept</source>
        <translation>%1 could not be kept</translation>
    </message>
</context>
</TS>
