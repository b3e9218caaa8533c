/*
 * Tells the error lines a run's input explains from those it does not. A watch notes the size of
 * two log files and hooks Qt's message handler when it is made. Groups() later reads what was
 * added since, folds each line so that values do not matter, and counts equal lines. Expected()
 * looks a folded line up in the table kExpected, and Summary() and Unexpected() report from both.
 * Texts noted by NoteTypedText() are shared at file scope and must be noted before the groups are
 * read, since a line quoting an unknown value is marked there and then matches no reason.
 */
#include "monkey/LogWatch.h"

#include "app/foundation/ErrorLog.h"

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <sanitizer/common_interface_defs.h>
#include <utility>

namespace monkey {
namespace {

// Guards qtLines alone. It is not recursive, so no code that could itself cause a Qt message may
// run while it is held: the handler would wait for its own thread.
QMutex qtMutex;
// At file scope because Qt takes a plain function as its handler, which has no LogWatch object to
// write to.
QStringList qtLines;
QtMessageHandler previousHandler = nullptr;

// Runs on whichever thread gives the message, at any time between the watch's construction and
// destruction. It adds to the normal output and does not replace it: each message is still handed
// on at the end.
void CollectQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Leaves warnings, critical and fatal messages to be collected. Debug and info messages are
    // only passed on, so they never form a group and cannot fail a run.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker lock(&qtMutex);
        qtLines << text;
    }
    // MONKEY_QT_STACK=text: the first warning that holds the text is printed with the stack that gave it
    static const QString traced = qEnvironmentVariable("MONKEY_QT_STACK");
    static bool printed = false;
    // The empty test comes first because every text contains the empty string: without it the
    // first message of a run would print a stack though the variable is not set. This stands
    // outside the type test above, so a debug or info message can match too.
    if (!traced.isEmpty() && !printed && text.contains(traced)) {
        printed = true;
        std::fprintf(stderr, "monkey: the stack of Qt's warning '%s':\n", qPrintable(text));
        __sanitizer_print_stack_trace();
    }
    // Still null if a message comes between the installation of this handler and the assignment of
    // its result in the constructor.
    if (previousHandler)
        previousHandler(type, context, text);
}

// In bytes, to fit the seek in LinesFrom(). A log that does not exist yet gives 0, so once the
// program creates it, it is read from its first byte.
qint64 SizeOf(const QString& fileName) { return QFile(ErrLogPath(fileName)).size(); }

// Reads from a byte offset to the end. With a log of 1200 bytes at the start and 1500 now, the
// last 300 are read. Blank lines are dropped, and a log that cannot be opened gives an empty list,
// the same as one with nothing new.
QStringList LinesFrom(const QString& fileName, qint64 start)
{
    // Opened below without text mode, so that offsets count the bytes on disk. A carriage return
    // before the line end therefore stays in the piece and is taken off by trimmed().
    QFile f(ErrLogPath(fileName));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(start))
        return {};
    QStringList lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line).trimmed();
    return lines;
}

// The lines the program writes by design for the input the monkey sends, with the reason.
struct Known {
    // Compared whole and case-sensitively with the group's source, so it must be exactly one of
    // the two log file names or "Qt".
    const char* source;
    const char* pattern;   // on the folded line
    const char* reason;
    // Changes only the prefix Expected() puts before the reason. The reason is still not empty, so
    // Unexpected() passes over the group. Rows are filled by position, so a row that sets
    // typedInto has to write this value first.
    bool fault = false;    // a fault of the program found by the monkey and not mended yet: reported, not failed
    // the data page whose typed values alone explain the line: the value it quotes last must be one the
    // monkey typed into that page (else the line is a fault of the page)
    const char* typedInto = nullptr;
};

// Page name to the trimmed texts typed there. Texts only add up during a run: one overwritten
// later still explains a line logged while it stood in the cell.
QMap<QString, QSet<QString>>& TypedTexts()
{
    static QMap<QString, QSet<QString>> texts;
    return texts;
}

// Patterns see the output of Fold(), so they must have # where the program writes a number and '…'
// where it quotes a value: "시료는 99개까지" is matched as "시료는 #개까지". A pattern with a plain digit
// could never match. Expected() takes the first row that fits, so a narrower row belongs before a
// wider one. A pattern without $ accepts any ending.
const Known kExpected[] = {
    // (but for a project whose tree cannot be shown: a project the program wrote opens again)
    {"ErrMainInfo.txt", R"(^\[Err\]MainInfo -> File_(Open|New) (?!프로젝트 트리를 불러올 수 없습니다))",
     "a cancelled or failed file dialog of 파일 → 열기 / 새 파일, or a file that is no project of this program (the "
     "hostile files), ends its handler with this line"},
    {"ErrMainInfo.txt", R"(^\[Err\] CompareDepthPoint\(심도 최대/최소/크기 비교\) .*(Type mismatch|형식이 일치하지 않습니다))",
     "a depth cell holds a text that is not a number: the comparison ends in its handler"},
    {"ErrMainInfo.txt", R"(^\[Err\] CheckPercentValue .*(Type mismatch|형식이 일치하지 않습니다))",
     "a percent cell holds a text that is not a number or nothing before its point"},
    {"ErrMainInfo.txt", R"(^\[Err\] CompareTwoData.*(Type mismatch|형식이 일치하지 않습니다))",
     "a TCR or RQD cell holds a text that is not a number"},
    {"Borvane_log.txt", R"(^\[Err\]modControlInfo -> CreateHoleNum .*no such table: GEO_PROJECT_INFO)",
     "a database of another schema was opened (the hostile 다른 스키마.mdb): its hole list cannot be read"},
    {"Qt", R"(^This plugin does not support (propagateSizeHints\(\)|raise\(\)|grabbing the (mouse|keyboard))$)",
     "the offscreen platform the monkey runs on has no window system to raise windows, grab input or hint sizes"},
    {"Qt", R"(^Mouse event at #, # occurs outside target window \(#\)\.$)",
     "the monkey's own input: a press, move or release of an action whose window shrank or moved meanwhile"},
    {"ErrMainInfo.txt", R"(^\[Err\]Sample-> (SampleNumInsert|cmInsert_Click|cmDelete_Click) 시료채취 수가 숫자가 아닙니다: )",
     "a sample inserted or deleted while the sample count box holds no number: refused with a box, nothing "
     "changes, the reason logged"},
    {"ErrMainInfo.txt",
     R"(^\[Err\]Sample-> (SampleNumInsert|SampleNumDelete|fpSpread_ComboSelChange|SaveSAMPLE) (GEO_\w+ 표에 이미 #의 시험결과가 있어, #의 시험결과를 옮길 수 없습니다|시료 #이\(가\) 이미 (저장되어 있어|#번을 쓰고 있어), (새 시료|시료 #)에 같은 (시료코드|번호)를 줄 수 없습니다)\.$)",
     "an insert, delete or kind change of a sample whose new code already has results in a test table, or is the "
     "code of another stored sample (one saved under another borehole, or a second sample of one number left by "
     "an older file), or whose number another stored sample of the borehole holds: the two samples would merge or "
     "share a number, so the command is refused with a box naming the codes, nothing changes (a refused kind shows "
     "the kind of the kept code again), the reason logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]Sample-> (fpSpread_ComboSelChange|SaveSAMPLE) 시료는 #개까지 입력할 수 있습니다\.$)",
     "a kind chosen for a new sample row, or a new row saved, while the borehole's stored samples and the page's "
     "rows hold every number from 01 to 99: refused with a box, nothing changes, the reason logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]MainInfo -> SetSichuJusangDo no such table: GEO_\w+$)",
     "시추주상도 asked for on a database of another schema (the hostile 다른 스키마.mdb): the boring log's first data "
     "procedure cannot read the project's tables; the user is told \"시추주상도를 그릴 수 없습니다.\" with the reason, "
     "the failure logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]MainInfo -> SetSichuJusangDo No project database is connected$)",
     "시추주상도 (menu item or toolbar button) asked for while no project is open: the boring log's first data "
     "procedure fails on the closed connection; the user is told with a box, the failure logged by design"},
    {"ErrMainInfo.txt", R"(^\[Err\]Sample-> (SampleNumDelete|SampleNumInsert|fpSpread_ComboSelChange) 시료코드의 형식이 아니어서 바꿀 수 없습니다: )",
     "an insert, delete or kind change that would renumber a sample named by hand (as 'SPT-#' of a project made "
     "elsewhere): refused with a box naming the code, nothing changes, the reason logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]\w+-> (cmdPicture_Click|cmdPic_Click) '…' is no picture$)",
     "a file that is no picture chosen as a test's graph or a borehole photo: refused with a box, the stored "
     "picture kept, the reason logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]Layer-> SaveLayerInfo # 번 심도의 값이 숫자가 아닙니다: )",
     "a layer save with a depth that is no number: refused with a box naming the row, the page stays, the reason "
     "logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]Layer-> SetGrid the borehole has no header row$)",
     "the layer page opened for a borehole that has no header row (no layer count): the grid has no rows, the "
     "reason logged by design"},
    {"ErrMainInfo.txt", R"(^\[Err\]modCommon -> EnableHole Element not found$)",
     "a page set up for a borehole that has no node in the tree (its branch went with a lowered hole count while "
     "the page stayed): the tree cannot mark it, the page works on, the failure logged"},
    {"ErrMainInfo.txt", R"(^\[Err\](Layer|LapInfo|Sample|Meterial)-> cmd(Next|Prev)_Click Element not found$)",
     "다음 or 이전 of a page set up for a borehole that has no node in the tree (its branch went with a lowered hole "
     "count while the page stayed): the page's data is saved and the page moves on, only the tree's mark of the "
     "borehole cannot be set, the failure logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]SelectClass -> cmdNext_Click Element not found$)",
     "다음 of the test selection page set up for a borehole that has no node in the tree any more (its branch went "
     "with a lowered hole count while the page stayed): the selection is saved, the tree cannot open the borehole's "
     "branch, and the user is told with the page's failure box"},
    {"ErrMainInfo.txt", R"(^\[Err\]Sample-> SaveSAMPLE 시료채취 수가 숫자가 아닙니다: )",
     "a sample save while the sample count box holds no number: told \"시료채취정보를 저장할 수 없습니다.\" with the "
     "reason, nothing written, the page stays"},
    {"Qt", R"(^#: the map request \S+ failed: HTTP status #$)",
     "the map zoomed in or moved so far that the view's pixel positions leave the range the stand-in web map server "
     "draws: the server refuses the request (400) and the map control logs the refusal"},
    {"Borvane_log.txt", R"(^\[Err\]modControlInfo -> Set(Sand|Rock)NodeStates Element not found$)",
     "the tree's test marks refreshed after a save for a borehole that has no node in the tree (its branch went "
     "with a lowered hole count): the saved data stands, the marks are a view, the failure logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]Project -> SaveProjectInfo no hole type \w+ with a count of #$)",
     "a borehole count typed below zero (the count box takes any number of three characters): the removal of the "
     "boreholes above it refuses the count, the save is told as failed with a box, nothing changes, the reason logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]Hole-> ConvertCoordinate .*(Type mismatch|형식이 일치하지 않습니다))",
     "a position whose boxes hold a text that is no number (a degree triple with a blank box passes its check): the "
     "conversion fails and is told with \"좌표를 변환할 수 없습니다.\", the boxes emptied, the reason logged"},
    {"ErrMainInfo.txt", R"(^\[Err\]Hole-> ConvertCoordinate MeridexEx could not convert the point$)",
     "a grid position far outside the extent of Korea (a coordinate of tens of thousands of kilometres, digits "
     "added to the one shown) that the conversion library cannot take, saved while its box still "
     "holds the page's keyboard: the range check runs only when the box is left, the user's work in another window "
     "left it holding the keyboard, and the save (here the question about unsaved input of another window's command, "
     "answered 저장) takes the boxes into the reference position as typed; the conversion's failure is a run-time "
     "error of ConvertCoordinate, told with \"좌표를 변환할 수 없습니다.\" and then \"좌표를 입력하세요.\", nothing "
     "is stored, the reason logged by design"},
    {"ErrMainInfo.txt", R"(^\[Err\]Hole-> CheckCoordBoundaryLine .*(Type mismatch|형식이 일치하지 않습니다))",
     "a position box left while its degree triple has a blank box and a text that is no number: the triple's check "
     "passes an incomplete triple, the join of its boxes fails, and the range check ends with its result left "
     "empty and the error logged, as the leave handler is made to"},
    {"ErrMainInfo.txt", R"(^\[Err\]TriaxialSand-> cmDelete_Click .*값이 숫자가 아닙니다: '…'$)",
     "a specimen deleted while another specimen of the test holds a cell that is no number: the remaining "
     "specimens cannot be stored renumbered, the delete is told as failed with a box and rolled back, the reason "
     "logged"},
    {"Qt", R"(^edit: editing failed$)",
     "Qt's one-argument edit() asked for a grid cell that the grid opens no editor for (a locked or display-only "
     "cell, after a click and a key on a drop-down cell): nothing opens and nothing changes"},
    {"ErrMainInfo.txt", R"(^\[Err\]RockUniaxial-> cmbSampleNum_Click .*값이 숫자가 아닙니다: '…'$)",
     "a sample switch on the rock uniaxial page while a cell of the sample left holds a text that is no number, "
     "typed by the monkey into that page: the save of the switch refuses it, the reason logged (a value quoted that "
     "nobody typed there is the page's own, and fails the run)",
     false, "frmRockUniaxial"},
    {"Qt", R"(^#: the map request \S+ failed: Operation too slow\. Less than # bytes/sec transferred the last # seconds$)",
     "the stand-in web map server, slowed by the sanitizers and the machine's load, answered slower than the map "
     "control's low-speed limit: the map shows \"웹 서버에 연결할 수 없습니다.\", the failure logged"},
};

}  // namespace

LogWatch::LogWatch()
    : formStart_(SizeOf(kFormLogFile)), moduleStart_(SizeOf(kModuleLogFile))
{
    previousHandler = qInstallMessageHandler(CollectQtMessage);
}

// Groups() is a member, so the reports have to be taken before this runs.
LogWatch::~LogWatch() { qInstallMessageHandler(previousHandler); }

// The order of the three steps matters. The stamp goes first, as its pattern needs the digits that
// the last step replaces. Quotes go before numbers, so that '12 a' and 'abc' both become '…' and
// not two different texts. For example "SaveLayerInfo 12 번 심도의 값이 숫자가 아닙니다: 'abc'" becomes
// "SaveLayerInfo # 번 심도의 값이 숫자가 아닙니다: '…'".
QString LogWatch::Fold(const QString& line)
{
    static const QRegularExpression stamp(QStringLiteral(R"(^\*\* \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\s+)"));
    static const QRegularExpression quoted(QStringLiteral(R"('[^']*')"));
    // Takes the whole token around a digit, with its letters, dots and signs: "SPT-3" and "-12.5"
    // each become one #. Here \w covers ASCII only, so a Korean particle stays: "3번을" becomes
    // "#번을". A full stop right after a number is swallowed with it.
    static const QRegularExpression withDigits(QStringLiteral(R"([\w.+-]*\d[\w.+-]*)"));
    QString text = line;
    text.remove(stamp);
    text.replace(quoted, QStringLiteral("'…'"));
    text.replace(withDigits, QStringLiteral("#"));
    return text.trimmed();
}

QString LogWatch::Expected(const QString& source, const QString& folded)
{
    // The result always carries a prefix when a row fits, so an empty string can only mean that
    // none did. Patterns are decoded as UTF-8 because they hold Korean text.
    for (const Known& known : kExpected)
        if (source == QLatin1String(known.source) &&
            QRegularExpression(QString::fromUtf8(known.pattern)).match(folded).hasMatch())
            return (known.fault ? QStringLiteral("OPEN FAULT, not mended yet: ") : QStringLiteral("expected: ")) +
                   QString::fromUtf8(known.reason);
    return {};
}

// The line's folded text, marked when the known line it matches quotes a value nobody typed into its page.
static QString FoldedAsExplained(const QString& line, const QString& source)
{
    QString folded = LogWatch::Fold(line);
    for (const Known& known : kExpected) {
        if (!known.typedInto || source != QLatin1String(known.source) ||
            !QRegularExpression(QString::fromUtf8(known.pattern)).match(folded).hasMatch())
            continue;
        // Taken from the raw line, as folding has already replaced the value by '…'. With "… 'a' …
        // '1x'" the last pair gives 1x. The test end > 0 matters: for a quote at position 0 the
        // second search would start from -1, which Qt reads as the last character, and find the
        // same quote again.
        const qsizetype end = line.lastIndexOf('\'');
        const qsizetype begin = end > 0 ? line.lastIndexOf('\'', end - 1) : -1;
        const QString quoted = begin >= 0 ? line.mid(begin + 1, end - begin - 1) : QString();
        // The mark works by breaking the match: the row's pattern ends in $, so with text added
        // after '…' Expected() finds no reason and the group counts as unexpected. A row with
        // typedInto must keep that $. An unknown page gives an empty set, so its values are all
        // marked.
        if (!TypedTexts().value(QString::fromUtf8(known.typedInto)).contains(quoted.trimmed()))
            folded += QStringLiteral(" [a value nobody typed into the page]");
    }
    return folded;
}

// Trimmed here and again at the lookup, so blanks around a typed value make no difference.
void NoteTypedText(const QString& window, const QString& text) { TypedTexts()[window].insert(text.trimmed()); }

QList<LogWatch::Group> LogWatch::Groups() const
{
    QList<std::pair<QString, QStringList>> sources{{kFormLogFile, LinesFrom(kFormLogFile, formStart_)},
                                                   {kModuleLogFile, LinesFrom(kModuleLogFile, moduleStart_)}};
    {
        // Held just for the copy. The files are read before and the folding is done after, so a Qt
        // warning from either can still be collected.
        QMutexLocker lock(&qtMutex);
        sources.append({QStringLiteral("Qt"), qtLines});
    }
    QList<Group> groups;
    // Holds positions and not pointers, because groups may move its elements as it grows. Groups
    // thus stay in the order they first appeared: form log, module log, then Qt.
    QMap<QString, qsizetype> index;
    for (const auto& [source, lines] : sources)
        for (const QString& line : lines) {
            const QString folded = FoldedAsExplained(line, source);
            // The source is part of the key, so the same text in two logs makes two groups, each
            // looked up under its own source.
            const QString key = source + "|" + folded;
            if (!index.contains(key)) {
                index.insert(key, groups.size());
                // Keeps the raw line as the sample for the report. The count starts at 0 because
                // the increment below also counts this first line.
                groups.append({source, folded, line, 0});
            }
            ++groups[index.value(key)].count;
        }
    return groups;
}

QString LogWatch::Summary() const
{
    const QList<Group> groups = Groups();
    if (groups.isEmpty())
        return QStringLiteral("  (no new line in ErrMainInfo.txt or Borvane_log.txt, no warning of Qt)\n");
    QString text;
    for (const Group& g : groups) {
        const QString reason = Expected(g.source, g.folded);
        // The four texts go in with one arg() call, so a "%3" inside a logged line is not taken
        // for a place to fill. The cut to 300 characters is for display: grouping and lookup have
        // used the full text.
        text += QStringLiteral("  %1 x %2: %3\n      %4\n      first: %5\n")
                    .arg(g.count, 5)
                    .arg(g.source, g.folded.left(300), reason.isEmpty() ? QStringLiteral("UNEXPECTED") : reason,
                         g.first.left(300));
    }
    return text;
}

QStringList LogWatch::Unexpected() const
{
    QStringList unexpected;
    // The folded text is put in last, after the source and count, so a place marker inside it is
    // left as it is.
    for (const Group& g : Groups())
        if (Expected(g.source, g.folded).isEmpty())
            unexpected << QStringLiteral("%1 (%2 times): %3").arg(g.source).arg(g.count).arg(g.folded.left(300));
    return unexpected;
}

}  // namespace monkey
