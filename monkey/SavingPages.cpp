#include "monkey/SavingPages.h"

#include "app/foundation/DataPages.h"
#include "monkey/ActionLog.h"
#include "monkey/SaveCommands.h"
#include "monkey/SaveRules.h"
#include "monkey/UnsavedInput.h"
#include "monkey/WriteLog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"

#include <QComboBox>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace monkey {

// Notes the sample a laboratory page saves: the one its list showed before the action, which the page
// still shows but for its list.
void NoteSample(PageValues& taken, QWidget* page)
{
    QComboBox* list = SampleList(page);
    if (!list)
        return;
    taken.sampleGoneTo = list->currentText();
    taken.sample = Log().samplesBefore.value(taken.page, taken.sampleGoneTo);
    for (auto it = taken.values.begin(); it != taken.values.end(); ++it)
        if (it.key() == QLatin1String("cmbSampleNum") || it.key().endsWith(QLatin1String(".cmbSampleNum")))
            it.value() = taken.sample;
}

// Puts a page loaded again on a sample as a user would, by picking it in its list (its switch saves the
// sample the page opened on first, as loaded); true when it picked.
bool PickSample(QWidget* page, const QString& sample)
{
    auto* list = dynamic_cast<forms::ComboBox*>(SampleList(page));
    if (!list || sample.isEmpty() || list->currentText() == sample)
        return false;
    const int i = list->findText(sample);
    if (i < 0) {
        LogAction(("check: " + page->objectName() + " loaded again lists no sample " + sample).toStdString());
        return false;
    }
    LogAction(("check: sample " + sample + " picked in the list of " + page->objectName() + " loaded again").toStdString());
    Log().picked = true;
    list->SetListIndex(i);
    return true;
}

// The grid and row of a grid cell's key ("ClientScroll.fpSpread[3,2]": row 3); false for no cell.
bool CellRow(const QString& key, QString& grid, long& row)
{
    static const QRegularExpression cell(QStringLiteral(R"(^(.*)\[(\d+),\d+\]$)"));
    const QRegularExpressionMatch m = cell.match(key);
    if (!m.hasMatch())
        return false;
    grid = m.captured(1);
    row = m.captured(2).toLong();
    return true;
}

SampleCount SampleCountOf(const PageValues& taken)
{
    SampleCount c;
    if (taken.page != QLatin1String("frmSampleInfo"))
        return c;
    for (auto it = taken.values.cbegin(); it != taken.values.cend(); ++it) {
        QString grid;
        long row = 0;
        if (CellRow(it.key(), grid, row)) {
            c.grid = grid;
            c.rows = std::max(c.rows, row);
        } else if (OwnName(it.key()) == QLatin1String("txtNum")) {
            // (blanks around the number, no other white space, as the page trims it)
            QString text = it.value();
            while (text.startsWith(u' '))
                text.remove(0, 1);
            while (text.endsWith(u' '))
                text.chop(1);
            bool number = false;
            c.count = text.toLong(&number);
            c.applies = number && c.count >= 0 && c.count <= 99;
        }
    }
    return c;
}

namespace {

// The sample page applies a count typed into its box and not applied yet (the box left by Tab, or not left
// before the save) at its save, as its Enter would: the rows past the count go (the save deletes their
// stored samples once the user agreed to its question, or writes nothing), and a higher count brings back
// the rows a lower one cut off before (or gives blank rows, which its check refuses). Taken down before its
// save applied the count (at the question about unsaved input, or at the first write of 프로젝트 저장 whose
// first page is another), the page is compared by the rows the count keeps: those shown up to the count,
// and the rows brought back as the page shows them once it saved (RowsBroughtBack).
void KeepRowsOfCount(PageValues& taken)
{
    const SampleCount c = SampleCountOf(taken);
    if (!c.applies || c.count == c.rows)
        return;
    if (c.count > c.rows) {
        taken.rowsBroughtBack = c.count;
        return;
    }
    for (auto it = taken.values.begin(); it != taken.values.end();) {
        QString grid;
        long row = 0;
        if (CellRow(it.key(), grid, row) && grid == c.grid && row > c.count) {
            taken.captions.remove(it.key());
            it = taken.values.erase(it);
        } else
            ++it;
    }
    LogAction(("check: " + taken.page + " compared by the " + QString::number(c.count) +
               " rows its count typed and not applied keeps at the save, of " + QString::number(c.rows) + " shown")
                  .toStdString());
}

}  // namespace

// The rows a sample page's save brought back with its count (KeepRowsOfCount), as the page shows them now
// that it saved; left out when the page shows them no longer (loaded anew).
void RowsBroughtBack(PageValues& taken)
{
    if (taken.rowsBroughtBack == 0)
        return;
    const long count = std::exchange(taken.rowsBroughtBack, 0);
    const SampleCount c = SampleCountOf(taken);
    auto* page = dynamic_cast<QWidget*>(LoadedDataPage(taken.page));
    if (!page || PageHoleOf(*LoadedDataPage(taken.page)).compare(taken.hole, Qt::CaseInsensitive) != 0)
        return;
    const PageValues now = TakeDown(page);
    for (auto it = now.values.cbegin(); it != now.values.cend(); ++it) {
        QString grid;
        long row = 0;
        if (CellRow(it.key(), grid, row) && (c.grid.isEmpty() || grid == c.grid) && row > c.rows && row <= count) {
            taken.values[it.key()] = it.value();
            taken.captions[it.key()] = now.captions.value(it.key());
        }
    }
    LogAction(("check: " + taken.page + " compared by the rows " + QString::number(c.rows + 1) + " to " +
               QString::number(count) + " that its count typed and not applied brought back at the save, as it "
               "shows them saved")
                  .toStdString());
}

// The page taken down as it saves: what it shows, and the steps or readings typed for a test not on show
// (held by the page until its save), as the monkey's record of input has them.
PageValues TakeDownSaving(QWidget* page)
{
    PageValues taken = TakeDown(page);
    KeepRowsOfCount(taken);
    NoteSample(taken, page);
    QSet<QString> shownGrids;
    for (auto it = taken.values.begin(); it != taken.values.end(); ++it)
        if (it.key().contains('{'))
            shownGrids.insert(it.key().section('[', 0, 0));
    const QMap<QString, QString> typed = TypedInputOf(taken.page);
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        const QString grid = it.key().section('[', 0, 0);
        if (!grid.contains('{') || shownGrids.contains(grid))
            continue;
        taken.values[it.key()] = it.value();
        if (!taken.typedOnly.contains(grid))
            taken.typedOnly << grid;
    }
    return taken;
}

}  // namespace monkey
