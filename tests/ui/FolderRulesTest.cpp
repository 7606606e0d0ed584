// The folder list's plain rules, without widgets: which row commands apply
// by kind and side, where a row's columns and its note stand, what a row
// shows as names and notes, and how a name becomes one plain line.
#include "gui/SingleLineText.h"
#include "src/engine/folder/FolderItem.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/folder/FolderCommandRules.h"
#include "src/ui/folder/FolderRowPainter.h"
#include "src/ui/shell/CommandId.h"

#include <QTest>

using namespace lmx;

namespace {

// The commands a row of `kind` enables with `side` current, in the order
// of the list below.
QString EnabledSet(std::optional<RowKind> kind, int side)
{
    // The order here is the order of the words in the strings that enabling_data() expects, so
    // moving or adding an entry means changing those strings too.
    static const std::pair<int, const char *> commands[] = {
        {ID_OPEN_ROW, "open"},         {ID_OPEN_WITH_PROGRAM, "program"},
        {ID_COPY_LINE_RIGHT, "right"}, {ID_COPY_BLOCK_RIGHT, "blockright"},
        {ID_COPY_LINE_LEFT, "left"},   {ID_COPY_BLOCK_LEFT, "blockleft"},
        {ID_DELETE_LINE, "delete"},    {ID_DELETE_BLOCK, "blockdelete"},
    };
    QStringList enabled;
    for (const auto &[id, name] : commands) {
        // An id that IsFolderRowCommand() rejects leaves a word no expected string contains, so
        // the comparison fails even for rows that expect nothing enabled.
        if (!IsFolderRowCommand(id))
            enabled.append(QStringLiteral("not-a-row-command"));
        if (FolderRowCommandEnabled(id, kind, side))
            enabled.append(QString::fromLatin1(name));
    }
    return enabled.join(QLatin1Char(' '));
}

// A row with just its kind and the two outer names set. Tests add marks or flags afterwards; u""
// stands for a side without a name.
FolderItem Pair(RowKind kind, const char16_t *left, const char16_t *right)
{
    FolderItem row(kind);
    row.names[LeftSide] = left;
    row.names[RightSide] = right;
    return row;
}

} // namespace

// QTest keeps column values through Qt's meta-type system, and these two types are used as
// columns. The macro specializes a Qt template, so it stands at global scope and spells out the
// namespace.
Q_DECLARE_METATYPE(std::optional<lmx::RowKind>)
Q_DECLARE_METATYPE(lmx::FolderCellLayout)

class FolderRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here makes QTest skip the test functions, so none of them runs without the
        // resources.
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    void enabling_data()
    {
        QTest::addColumn<std::optional<RowKind>>("kind");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("enabled");
        // Shared by both outer sides: a Different row has an entry on each, so opening, copying
        // either way and deleting apply whichever is current.
        const QString pairLeft = "open program right blockright left blockleft delete blockdelete";
        // The value streamed must have exactly the column's type, hence the std::optional around
        // the plain kind.
        QTest::newRow("different, left") << std::optional(RowKind::Different) << 0 << pairLeft;
        QTest::newRow("different, right") << std::optional(RowKind::Different) << 2 << pairLeft;
        // Side 1 drops the program and delete commands, which depend on the current side. Opening
        // the pair and the copies do not, so they stay.
        QTest::newRow("different, merge side")
            << std::optional(RowKind::Different) << 1 << "open right blockright left blockleft";
        // Nothing differs, so both copy directions are off, while either file can still be opened
        // or deleted.
        QTest::newRow("same, left")
            << std::optional(RowKind::Same) << 0 << "open program delete blockdelete";
        QTest::newRow("same, right")
            << std::optional(RowKind::Same) << 2 << "open program delete blockdelete";
        QTest::newRow("left only, left") << std::optional(RowKind::LeftOnly) << 0
                                         << "program right blockright delete blockdelete";
        // The current side has no entry to open or delete, but the copy to the right follows from
        // the kind and stays enabled.
        QTest::newRow("left only, right")
            << std::optional(RowKind::LeftOnly) << 2 << "right blockright";
        // Copy to the right and delete with the left side active are off.
        QTest::newRow("right only, left")
            << std::optional(RowKind::RightOnly) << 0 << "left blockleft";
        QTest::newRow("right only, right") << std::optional(RowKind::RightOnly) << 2
                                           << "program left blockleft delete blockdelete";
        QTest::newRow("removed") << std::optional(RowKind::Removed) << 0 << "";
        QTest::newRow("no current row") << std::optional<RowKind>() << 0 << "";
    }
    void enabling()
    {
        QFETCH(std::optional<RowKind>, kind);
        QFETCH(int, side);
        QFETCH(QString, enabled);
        QCOMPARE(EnabledSet(kind, side), enabled);
    }

    void otherCommandsAreNotRowCommands()
    {
        for (const int id : {int(ID_COMPARE), int(ID_EDIT_UNDO), int(ID_CLIPBOARD_LINE),
                             int(ID_INSERT_EMPTY_LINE), int(ID_COMPARE_FOLDERS)}) {
            QVERIFY(!IsFolderRowCommand(id));
            // Different with side 0 enables the whole command table above, so a refusal here can
            // come only from the id.
            QVERIFY(!FolderRowCommandEnabled(id, RowKind::Different, 0));
        }
    }

    void cells_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<FolderCellLayout>("cell");
        // The gutter's 15 pixels, then the icon column's 19 (scaled).
        QTest::newRow("on screen") << 0 << 96 << FolderCellLayout{15, 34};
        // 310 + 15 = 325 for the first value, then 325 + 19 = 344 for the second.
        QTest::newRow("right cell on screen") << 310 << 96 << FolderCellLayout{325, 344};
        // The gutter stays 15 while the icon column becomes 19 * 192 / 96 = 38, which gives 15 +
        // 38 = 53.
        QTest::newRow("192 dpi: only the icon column scales")
            << 0 << 192 << FolderCellLayout{15, 53};
    }
    void cells()
    {
        QFETCH(int, left);
        QFETCH(int, resolution);
        QFETCH(FolderCellLayout, cell);
        QCOMPARE(FolderCell(left, resolution), cell);
    }

    void notePosition_data()
    {
        QTest::addColumn<int>("nameEnd");
        QTest::addColumn<int>("columnRight");
        QTest::addColumn<int>("noteWidth");
        QTest::addColumn<int>("left");
        // The note starts at the larger of nameEnd and columnRight - noteWidth. Here 300 - 80 =
        // 220 lies beyond the name's end at 100.
        QTest::newRow("room: right-aligned") << 100 << 300 << 80 << 220;
        QTest::newRow("just fits") << 220 << 300 << 80 << 220;
        // The name ends after 220, so the note starts at 250 and runs to 330, past the column's
        // edge, rather than cover the name.
        QTest::newRow("long name pushes it right") << 250 << 300 << 80 << 250;
        QTest::newRow("name past the column") << 400 << 300 << 80 << 400;
    }
    void notePosition()
    {
        QFETCH(int, nameEnd);
        QFETCH(int, columnRight);
        QFETCH(int, noteWidth);
        QFETCH(int, left);
        QCOMPARE(NoteLeft(nameEnd, columnRight, noteWidth), left);
    }

    void notes_data()
    {
        // Kind and marks travel as int, so that a single mark, a combination and 0 fit the same
        // column type; notes() converts them back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("leftMarks");
        QTest::addColumn<int>("rightMarks");
        QTest::addColumn<QString>("leftNote");
        QTest::addColumn<QString>("rightNote");
        const int different = int(RowKind::Different);
        // The right side carries only MarkContent, yet reads older and smaller: those words are
        // derived from the left side's marks. MarkContent is set on both sides.
        QTest::newRow("left newer, larger, other contents")
            << different << (MarkNewer | MarkLarger | MarkContent) << int(MarkContent)
            << "(newer, larger, different contents)"
            << "(older, smaller, different contents)";
        // Hidden and read-only describe one side's own file, so nothing is mirrored to the left
        // note.
        QTest::newRow("hidden and read-only on the right")
            << different << 0 << (MarkHidden | MarkReadOnly) << ""
            << "(hidden, read-only)";
        QTest::newRow("right newer only") << different << 0 << int(MarkNewer) << "(older)"
                                          << "(newer)";
        QTest::newRow("unreadable left")
            << different << int(MarkUnreadable) << 0 << "(could not be read)"
            << "";
        // Without marks the note is an empty string, not a pair of empty brackets.
        QTest::newRow("no parts") << different << 0 << 0 << ""
                                  << "";
        // The mark is set but ignored, because the kind is not Different.
        QTest::newRow("same rows carry no note") << int(RowKind::Same) << int(MarkNewer) << 0 << ""
                                                 << "";
        QTest::newRow("left only carries no note")
            << int(RowKind::LeftOnly) << int(MarkHidden) << 0 << ""
            << "";
    }
    void notes()
    {
        QFETCH(int, kind);
        QFETCH(int, leftMarks);
        QFETCH(int, rightMarks);
        QFETCH(QString, leftNote);
        QFETCH(QString, rightNote);
        FolderItem row = Pair(RowKind(kind), u"a.txt", u"a.txt");
        // Both sides are set before the first ShownNote() call, since one side's note can depend
        // on the other's marks.
        row.marks[LeftSide] = std::uint8_t(leftMarks);
        row.marks[RightSide] = std::uint8_t(rightMarks);
        QCOMPARE(ShownNote(row, LeftSide), leftNote);
        QCOMPARE(ShownNote(row, RightSide), rightNote);
    }

    void shownNames()
    {
        // A LeftOnly file copied to the right: the right shows the left name.
        FolderItem copied = Pair(RowKind::Same, u"a.txt", u"");
        // The right name itself stays empty; the flag makes the left name show there.
        copied.flags[RightSide] = RowFlag::OtherLine;
        QCOMPARE(ShownEntryName(copied, RightSide), QStringLiteral("a.txt"));
        // The right side of a Same row deleted: a LeftOnly row, right blank.
        FolderItem deleted = Pair(RowKind::LeftOnly, u"b", u"b");
        // The right name is still "b", so the blank shown must come from the row's state, not from
        // an empty name.
        deleted.flags[RightSide] = RowFlag::Removed;
        QCOMPARE(ShownEntryName(deleted, LeftSide), QStringLiteral("b"));
        QCOMPARE(ShownEntryName(deleted, RightSide), QString());
        // No flag is set: the kind Removed alone hides a name that is still stored.
        const FolderItem gone = Pair(RowKind::Removed, u"c", u"c");
        QCOMPARE(ShownEntryName(gone, LeftSide), QString());
        QCOMPARE(ShownEntryName(Pair(RowKind::RightOnly, u"", u"d"), RightSide),
                 QStringLiteral("d"));
    }

    void singleLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "a b.txt"
                               << "a b.txt";
        // Control characters become their Unicode control pictures at U+2400 plus the code: line
        // feed 0x0A gives U+240A, tab 0x09 gives U+2409.
        QTest::newRow("line feed and tab")
            << QString::fromUtf16(u"a\nb\tc") << QString::fromUtf16(u"a\u240Ab\u2409c");
        // NUL is added as a QChar because fromUtf16() would stop at it. DEL does not follow the
        // sum: its picture is U+2421, not U+247F.
        QTest::newRow("NUL, ESC and DEL") << QString(QChar(0)) + QString::fromUtf16(u"\u001B\u007F")
                                          << QString::fromUtf16(u"\u2400\u241B\u2421");
        // C1 controls have no picture of their own, so U+FFFD stands in.
        QTest::newRow("C1 control")
            << QString::fromUtf16(u"a\u0085b") << QString::fromUtf16(u"a\uFFFDb");
        // Left in place, the override would draw the rest right to left, and the name would look
        // like "evilexe.txt".
        QTest::newRow("direction override")
            << QString::fromUtf16(u"evil\u202Etxt.exe") << QString::fromUtf16(u"evil\uFFFDtxt.exe");
        // Each of these invisible characters gets its own U+FFFD, so five stay five and none
        // vanishes silently.
        QTest::newRow("marks and isolates")
            << QString::fromUtf16(u"\u200E\u200F\u2066\u2069\u061C")
            << QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
        QTest::newRow("line separator")
            << QString::fromUtf16(u"a\u2028b") << QString::fromUtf16(u"a\uFFFDb");
        // The surrogate is appended as a QChar because C++ does not accept a lone one as an escape
        // in a literal.
        QTest::newRow("lone surrogate (a byte that is not UTF-8)")
            << QString::fromUtf16(u"caf") + QChar(0xDCE9) << QString::fromUtf16(u"caf\uFFFD");
        // U+1F600 takes two UTF-16 units, so a surrogate is replaced only when unpaired. Hebrew
        // letters are ordinary text, unlike the direction controls above.
        QTest::newRow("pair kept, right-to-left letters kept")
            << QString::fromUtf16(u"\U0001F600 \u05D0\u05D1")
            << QString::fromUtf16(u"\U0001F600 \u05D0\u05D1");
    }
    void singleLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(SingleLineText(text), shown);
    }
};

// The class is defined in this source file, so its moc output is included after it, where the full
// definition is visible.
QTEST_MAIN(FolderRulesTest)
#include "FolderRulesTest.moc"
