// The field test page: window, page protocol, loading and saving of a hole.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/CountBoxes.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/LabTestNodes.h"
#include "app/pagekit/PageOrder.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <stdexcept>

using namespace labinfo;

namespace {

const DataPageRegistration<frmLabInfo> registration(QStringLiteral("frmLabInfo"));

const char* const kTabCaptions[] = {"표준관입시험", "TCR/RQD",      "DSF", "절리간격", "현장수압시험",
                                    "현장투수시험", "공내재하시험", "Q",   "RMR"};

const char* const kCountCaptions[] = {"측정(시험)횟수 :",    "TCR / RQD 수   :", "     DSF 수        :",
                                      " 절리간격 수   :",    "현장수압 시험 :",  "현장투수 시험 :",
                                      "공내점재하시험 :",    "         Q           :", "       RMR        :"};

// The counts columns of GEO_SITETEST by tab, and the selection flags of GEO_SELECTCLASS_INFO.
const char* const kCountColumns[] = {"SPT_NUM",  "TCRRQD_NUM", "DSF_NUM", "SLICKENSIDE_NUM", "PRESSURE_NUM",
                                     "LEAK_NUM", "JEAHA_NUM",  "Q_NUM",   "RMR_NUM"};
const char* const kSelectionFlags[] = {"Stan_SPT",           "STAN_TCRRQD",         "Stan_DSF",
                                       "STAN_SLICKENSIDE",   "FIELD_WATERPRESSURE", "FIELD_PERMEABLITY",
                                       "FIELD_PRESSUREMETER", "Stan_Q",             "Stan_RMR"};

const char* const kEmptyCountMessages[] = {"SPT 횟수를 입력하세요!",       "TCRRQD 횟수를 입력하세요!",
                                           "DSF 횟수를 입력하세요!",       "절리간격수를 입력하세요!",
                                           "현장수압시험 횟수를 입력하세요!", "현장투수시험 횟수를 입력하세요!",
                                           "공내점재하시험 횟수를 입력하세요!", "Q 수를 입력하세요!",
                                           "RMR 수를 입력하세요!"};

// The loaders and savers in tab order, by name (for the error log).
const char* const kLoaderNames[] = {"SettingSPT",   "SettingTCRRQD", "SettingDSF", "SettingSLICKENSIDE", "SettingPRESSURE",
                                    "SettingLEAK",  "SettingJEAHA",  "SettingQ",   "SettingRMR"};
const char* const kSaverNames[] = {"SaveSPT",  "SaveTCRRQD", "SaveDSF", "SaveSLICKENSIDE", "SavePRESSURE",
                                   "SaveLEAK", "SaveJEAHA",  "SaveQ",   "SaveRMR"};

constexpr long kGridLeft = 60;
constexpr long kGridTop = 60;
constexpr long kGridWidth = 7950;
constexpr long kGridHeight = 5000;

}  // namespace

frmLabInfo::frmLabInfo() : Form(QStringLiteral("frmLabInfo"))
{
    SetCaption(QStringLiteral("기본현장시험정보"));
    resize(forms::ToPixels(8370), forms::ToPixels(8730));

    // Header: hole code and hole name, then the project name, read-only on light grey.
    Frame1.Move(120, 60, 8070, 1440);
    auto header = [](forms::Label& label, const char* caption, auto& box, int left, int top, int width, int height) {
        label.SetCaption(QString::fromUtf8(caption));
        label.Move(left, top + 45, 1200, 255);
        box.Move(left + 1200, top, width, height);
        box.SetLocked(true);
        box.setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    };
    header(lblHoleCode, "시추공 코드 :", txtHoleCode, 240, 240, 1500, 315);
    // A hole is often named after what it is bored for ("BB-1 (P1 교각 기초)").
    header(lblHoleName, "시추공 명 :", txtHoleName, 3240, 240, 3510, 315);
    // The project's name, often a long one, has the row across the frame and wraps on two lines.
    header(lblPName, "프로젝트 명 :", txtPName, 240, 660, 6510, 630);
    txtPName.SetScrollBars(forms::vbSBNone);

    // Count frame: the count boxes lie on one another; the caption of the current tab and the unit.
    Frame3.Move(120, 1560, 4425, 660);
    for (int i = 0; i <= kLastGrid; ++i) {
        forms::TextBox& box = txtNum.Load(i, *this, Frame3);
        box.Move(2040, 165, 975, 375);
        box.SetVisible(false);
    }
    for (int k = 0; k <= kLastTabGrid; ++k) {
        forms::Label& caption = Label.Load(k, *this, Frame3);
        caption.SetCaption(QString::fromUtf8(kCountCaptions[k]));
        caption.Move(240, 255, 1755, 255);
        caption.SetVisible(k == 0);
    }
    txtNum(0).SetVisible(true);
    Labelc.SetCaption(QStringLiteral("회/개"));
    Labelc.Move(3120, 255, 600, 255);

    Frame4.Move(4920, 1560, 3270, 660);
    cmInsert.SetCaption(QStringLiteral("삽입"));
    cmInsert.Move(240, 180, 1300, 375);
    cmDelete.SetCaption(QStringLiteral("삭제"));
    cmDelete.Move(1740, 180, 1300, 375);

    SSTab.Move(60, 2265, 8130, 5550);
    for (int k = 0; k <= kLastTabGrid; ++k)
        SSTab.SetTabCaption(k, QString::fromUtf8(kTabCaptions[k]));
    for (int i = 0; i <= kLastGrid; ++i) {
        // The steps grid shares its tab with the water-pressure tests, the readings grid with the
        // permeability tests.
        const int tab = TabOfGrid(i);
        auto grid = std::make_unique<grid::SpreadGrid>(SSTab.Page(tab));
        grid->setObjectName(QStringLiteral("fpSpread"));
        long top = kGridTop;
        long height = kGridHeight;
        if (IsSubRowsGrid(i)) {
            top = kGridTop + 2500;
            height = kGridHeight - 2500;
        } else if (SubRowsGridOf(i) >= 0) {
            height = 2400;  // the list above its steps or readings
        }
        grid->setGeometry(forms::ToPixels(kGridLeft), forms::ToPixels(top), forms::ToPixels(kGridWidth),
                          forms::ToPixels(height));
        grids_[static_cast<std::size_t>(i)] = std::move(grid);
    }

    Frame2.SetCaption(QStringLiteral("그래프"));
    Frame2.Move(90, 7905, 7980, 2595);
    Label2.SetCaption(QStringLiteral("그래프 명 :"));
    Label2.Move(240, 345, 1100, 255);
    txtImageName.Move(1350, 300, 4200, 315);
    cmdPicture.SetCaption(QStringLiteral("찾기"));
    cmdPicture.Move(5640, 270, 1000, 375);
    cmdPic_Delete.SetCaption(QStringLiteral("삭제"));
    cmdPic_Delete.Move(6760, 270, 1000, 375);
    Image1.Move(240, 720, 7500, 1755);
    Image1.SetStretch(true);
    Label_Img.SetCaption(QStringLiteral("그래프이미지를 입력하세요."));
    Label_Img.Move(240, 1440, 7500, 255);
    Label_Img.SetAlignment(forms::vbCenter);

    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(600, 7905, 2265, 375);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(5280, 7905, 2265, 375);

    SSTab.Click = [this](int PreviousTab) { SSTab_Click(PreviousTab); };
    txtNum.On(&forms::TextBox::Change, [this](int Index) { txtNum_Change(Index); });
    txtNum.On(&forms::TextBox::Click, [this](int Index) { txtNum_Click(Index); });
    txtNum.On(&forms::Control::GotFocus, [this](int Index) { txtNum_GotFocus(Index); });
    txtNum.On(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int Shift) { txtNum_KeyDown(Index, KeyCode, Shift); });
    txtNum.On(&forms::Control::LostFocus, [this](int Index) { txtNum_LostFocus(Index); });
    txtNum.ForEach(MarkCountBox);
    cmInsert.Click = [this] { cmInsert_Click(); };
    cmDelete.Click = [this] { cmDelete_Click(); };
    for (int i = 0; i <= kLastGrid; ++i) {
        grid::SpreadGrid& grid = fpSpread(i);
        grid.Click = [this, i](long Col, long Row) { fpSpread_Click(i, Col, Row); };
        grid.EditChange = [this, i](long Col, long Row) { fpSpread_EditChange(i, Col, Row); };
        grid.Change = [this, i](long Col, long Row) { fpSpread_Change(i, Col, Row); };
        grid.KeyDown = [this, i](int& KeyCode, int Shift) { fpSpread_KeyDown(i, KeyCode, Shift); };
        QObject::connect(&grid, &QTableWidget::currentCellChanged, this, [this, i] { FollowActiveCell(i); });
        gridUse_[static_cast<std::size_t>(i)] = std::make_unique<GridUseWatch>(grid, [this, i] { UseGrid(i); });
    }
    cmdPicture.Click = [this] { cmdPicture_Click(); };
    cmdPic_Delete.Click = [this] { cmdPic_Delete_Click(); };
    txtImageName.Change = [this] { txtImageName_Change(); };
    txtImageName.GotFocus = [this] {
        txtImageName.SetSelStart(0);
        txtImageName.SetSelLength(static_cast<int>(txtImageName.Text().size()));
    };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
}

frmLabInfo::~frmLabInfo() = default;

grid::SpreadGrid& frmLabInfo::fpSpread(int index) const
{
    if (index < 0 || index > kLastGrid)
        throw vb::VbError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return *grids_[static_cast<std::size_t>(index)];
}

void frmLabInfo::Form_Load()
{
    CenterForm(*this, 0, -100);
    Frame2.SetVisible(false);
    InitNumText();
    SetCbSample();
    SetButtonPosition(SSTab.Tab());
}

void frmLabInfo::InitNumText()
{
    for (int i = 0; i <= kLastGrid; ++i)
        txtNum(i).SetText(QStringLiteral("0"));
    for (short i = 0; i <= kLastGrid; ++i)
        SetGrid(i, 0);
}

void frmLabInfo::SetCbSample()
{
    HandledErrLog(ErrLog::Form, LabInfoTag("SetCbSample"), [this] {
        for (int index : {kQGrid, kRmrGrid}) {
            grid::SpreadGrid& grid = fpSpread(index);
            grid.SetCol(3);
            grid.SetRow(-1);
            grid.SetCellType(grid::CellTypeComboBox);
            grid.SetTypeComboBoxWidth(150);
            grid.SetTypeComboBoxMaxDrop(7);
            for (const char* item : {"XR", "HR", "MR", "SR", "WR"})
                grid.SetTypeComboBoxString(QString::fromLatin1(item));
        }
    });
}

void frmLabInfo::SetButtonPosition(long tab)
{
    long top = 0;
    if (IsCodedTestGrid(static_cast<int>(tab))) {
        Frame2.SetVisible(true);
        top = Frame2.Top() + Frame2.Height() + 50;
    } else {
        top = Frame2.Top();
        Frame2.SetVisible(false);
    }
    cmdPrev.SetTop(top);
    cmdNext.SetTop(top);
    // The 450 twips below the buttons are room inside the window (as the window first opens), whatever
    // the title bar and borders of the window manager take: a tab change never eats into it.
    const QWidget& outer = Outer();
    SetHeight(cmdPrev.Top() + cmdPrev.Height() + 450 + forms::ToTwips(outer.frameGeometry().height() - outer.height()));
}

void frmLabInfo::InitArray()
{
    // The graphs are the pictures of the tests' lines (Edits()), which every load sets from the database:
    // the page keeps no list of its own to reset.
}

long frmLabInfo::CountValue(int index) const
{
    const QString text = vb::Trim(txtNum(index).Text());
    if (text.isEmpty())
        return 0;
    if (!IsCountText(text))
        throw std::invalid_argument(
            QStringLiteral("%1 is not a count: '%2'").arg(txtNum(index).SourceName(), text).toStdString());
    return text.toLong();
}

void frmLabInfo::SettingLabInfo()
{
    loadFailed_ = true;
    // The layouts of a load keep the stored codes as they come.
    struct Loading {
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;
    } loading(loading_);
    const MovingCell moving(*this);
    QStringList failed;
    HandledErrLog(
        ErrLog::Form, LabInfoTag("SettingLabInfo"),
        [&] {
            const QString& hole = LoadPageHole();
            EnableHole(hole);
            txtHoleName.SetText(gHoleName);
            txtPName.SetText(gProjectName);
            txtHoleCode.SetText(vb::Mid(hole, 6));

            // The hole starts afresh: nothing of the hole shown before stays.
            NumEditing_ = false;
            CurRow_ = 0;
            CurCol_ = 0;
            // The row buttons act on the tab shown, not on a grid clicked before the page was left.
            if (const int shown = SSTab.Tab(); IsTabGrid(shown))
                CurGrid_ = static_cast<short>(shown);
            CurSubCode_.clear();
            fieldEdits_ = {};
            Edits().Clear();
            InitArray();
            for (int i = 0; i <= kLastGrid; ++i)
                ClearSpreadText(fpSpread(i));
            for (const int sub : {kStepsGrid, kReadingsGrid}) {
                txtNum(sub).SetText(QStringLiteral("0"));
                SetGrid(static_cast<short>(sub), 0);
            }

            db::Connection& conn = ProjectConnection();
            const db::Recordset counts =
                conn.Execute(QStringLiteral("select * from geo_sitetest where hole_code = ?"), hole);
            for (int i = 0; i <= kLastTabGrid; ++i) {
                long count = 0;
                if (counts.RecordCount() > 0) {
                    const db::Value& value = counts.Fields(QString::fromLatin1(kCountColumns[i]));
                    count = value.IsNull() ? 0 : static_cast<long>(value.ToInt64());
                }
                txtNum(i).SetText(QString::number(std::clamp(count, 0L, kMaxTestCount)));
            }

            // Every loader runs, each setting its count box from the rows it finds.
            for (int tab = 0; tab <= kLastTabGrid; ++tab) {
                try {
                    RunLoader(tab);
                } catch (...) {
                    LogCaughtError(ErrLog::Form, LabInfoTag(kLoaderNames[tab]));
                    failed << QString::fromUtf8(kTabCaptions[tab]);
                }
            }
            // On the water-pressure or permeability tab the sub-rows on show belong to the tab shown.
            if (const int shown = SSTab.Tab(); SubRowsGridOf(shown) >= 0 && fpSpread(shown).MaxRows() >= 1)
                CurSubCode_ = CodeOf(shown, 1);
            // The header texts and codes again (the clearing above took them too).
            for (short i = 0; i <= kLastTabGrid; ++i) {
                // The stored codes stay as loaded, gaps in their numbers included.
                QStringList codes;
                for (long r = 1; IsCodedTestGrid(i) && r <= fpSpread(i).MaxRows(); ++r)
                    codes << GetCellText(fpSpread(i), 1, r);
                SetGrid(i, CountValue(i));
                for (int r = 0; r < codes.size(); ++r)
                    SetCellText(fpSpread(i), 1, r + 1, codes[r]);
                // Each line shows its stored row, nothing cut off, and a test's line its stored graph.
                QStringList stored, images, locals;
                for (long r = 1; r <= fpSpread(i).MaxRows(); ++r) {
                    stored << (IsCodedTestGrid(i) ? CodeOf(i, r) : QString::number(r));
                    const PageEdits::Picture* picture = Lines(i).PictureOf(r, kGraphSlot);
                    images << (picture ? picture->stored : QString());
                    locals << (picture ? picture->local : QString());
                }
                Lines(i).Load(stored);
                if (IsCodedTestGrid(i))
                    LoadTestPictures(i, images, locals);
            }
            // The picture frame shows the graph of the test the list on show marks (its first), or none:
            // never one of another test.
            if (const int shown = SSTab.Tab(); IsCodedTestGrid(shown) && fpSpread(shown).MaxRows() >= 1) {
                ShowRowPicture(shown, 1);
            } else {
                txtImageName.SetText(QString());
                ShowPicture(nullptr);
            }

            const db::Recordset selection =
                conn.Execute(QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE = ?"), hole);
            if (selection.RecordCount() > 0) {
                // Disabling the current tab moves the tab control on; that move only shows the tab.
                QuietTabChange quiet(*this);
                for (int tab = 0; tab <= kLastTabGrid; ++tab)
                    SSTab.SetTabEnabled(tab, IsSelectedFlag(selection.Fields(QString::fromLatin1(kSelectionFlags[tab]))));
            }
            if (failed.isEmpty())
                loadFailed_ = false;
        },
        [&](const QString& description) { failed << description; });
    if (loadFailed_)
        TellFailure(QStringLiteral("현장시험 자료를 읽을 수 없습니다. 저장하려면 시추공을 다시 여십시오."), failed.join(QStringLiteral(", ")));
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

bool frmLabInfo::CheckLabInfo()
{
    for (int i = 0; i <= kLastTabGrid; ++i) {
        if (vb::Trim(txtNum(i).Text()).isEmpty()) {
            Inform(QString::fromUtf8(kEmptyCountMessages[i]));
            return false;
        }
    }
    for (int tab = 0; tab <= kLastTabGrid; ++tab) {
        if (!RunCheck(tab, static_cast<short>(CountValue(tab))))
            return false;
    }
    return true;
}

bool frmLabInfo::SaveLabInfoWith(short, int subRowsTab)
{
    if (loadFailed_ || PageHole().isEmpty()) {
        TellFailure(QStringLiteral("현장시험 자료를 저장할 수 없습니다."),
             QStringLiteral("시추공 자료를 읽지 못했습니다. 시추공을 다시 여십시오."));
        return false;
    }
    // The steps or readings the save writes pass their check before anything is written.
    if (!SubRowsPass(subRowsTab))
        return false;
    // Stored tests a smaller count cut off go only when the user says so; those deleted with 삭제 were
    // chosen one by one and go without asking again.
    QString tag = LabInfoTag("SaveLabInfo");
    QStringList cut;
    QString failure;
    // The pictures of the tests the save removes go once it is committed.
    std::vector<std::pair<QString, QString>> removedPictures;
    if (!HandledErrLog(ErrLog::Form, tag, [&] {
            cut = TestsCutOff();
            removedPictures = PicturesOfTestsRemovedBySave();
        }, KeepDescription(&failure))) {
        TellFailure(QStringLiteral("현장시험 자료를 저장할 수 없습니다."), failure);
        return false;
    }
    if (!cut.isEmpty() &&
        !Confirm(QStringLiteral("%1 시험과 그 시험결과, 그래프 그림을 삭제하시겠습니까?").arg(cut.join(QStringLiteral(", ")))))
        return false;
    // The whole page in one transaction: the counts row, every tab, the steps and readings.
    std::array<long, kLastTabGrid + 1> counts{};
    try {
        for (int i = 0; i <= kLastTabGrid; ++i)
            counts[static_cast<std::size_t>(i)] = CountValue(i);
        const QString& holeKey = PageHole();
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        std::vector<db::Value> values{counts[kTcrRqdGrid],       counts[kSptGrid],           counts[kSlickensideGrid],
                                      counts[kDsfGrid],          counts[kWaterPressureGrid], counts[kPermeabilityGrid],
                                      counts[kPressuremeterGrid], counts[kQGrid],            counts[kRmrGrid],
                                      holeKey};
        if (CountRows(conn, QStringLiteral("GEO_SITETEST where HOLE_CODE = ?"), {holeKey}) > 0)
            conn.Execute(QStringLiteral("update GEO_SITETEST set TCRRQD_NUM = ?, SPT_NUM = ?, SLICKENSIDE_NUM = ?, "
                                        "DSF_NUM = ?, PRESSURE_NUM = ?, LEAK_NUM = ?, JEAHA_NUM = ?, Q_NUM = ?, "
                                        "RMR_NUM = ? where HOLE_CODE = ?"),
                         values);
        else
            conn.Execute(QStringLiteral("insert into GEO_SITETEST(TCRRQD_NUM,SPT_NUM,SLICKENSIDE_NUM,DSF_NUM,"
                                        "PRESSURE_NUM, LEAK_NUM, JEAHA_NUM, Q_NUM, RMR_NUM, HOLE_CODE) "
                                        "values(?,?,?,?,?,?,?,?,?,?)"),
                         values);
        for (int t = 0; t <= kLastTabGrid; ++t) {
            tag = LabInfoTag(kSaverNames[t]);
            RunSaver(t, holeKey, static_cast<short>(counts[static_cast<std::size_t>(t)]));
        }
        // The steps and readings after their tests, under the codes the save gave them.
        const std::vector<int> shown = SubGridsSaved(subRowsTab);
        for (const int sub : {kStepsGrid, kReadingsGrid}) {
            tag = LabInfoTag(SubRowsOf(sub).check.saver);
            StoreSubRowsOf(sub, std::find(shown.begin(), shown.end(), sub) != shown.end());
        }
        tag = LabInfoTag("SaveLabInfo");
        work.Commit();
    } catch (...) {
        const QString description = vb::ErrorDescription(std::current_exception());
        LogCaughtError(ErrLog::Form, tag);
        TellFailure(QStringLiteral("현장시험 자료를 저장할 수 없습니다."), description);
        return false;
    }
    SettleSavedPage();
    for (const auto& [folder, name] : removedPictures)
        Edits().RemovePictureAtSave(folder, name);
    // Then the picture files: those of the tests removed go, the picks and moves are copied in.
    const bool pictures = Edits().StoreFiles(*this);
    if (pictures)
        Edits().ForgetTyped();
    return pictures;
}

void frmLabInfo::RunLoader(int tab)
{
    if (const ListTab* list = ListTabOf(tab)) {
        LoadListTab(*list);
        return;
    }
    LoadCodedTab(tab);
}

bool frmLabInfo::RunCheck(int tab, short rows)
{
    if (const ListTab* list = ListTabOf(tab))
        return CheckListTab(*list, rows);
    return CheckCodedTab(tab, rows);
}

void frmLabInfo::RunSaver(int tab, const QString& holeKey, short rows)
{
    if (const ListTab* list = ListTabOf(tab)) {
        SaveListTab(*list, holeKey, rows);
        return;
    }
    SaveCodedTab(tab, holeKey, rows);
}

void frmLabInfo::SettingSPT() { LoadListTab(SptTab()); }
bool frmLabInfo::CheckSPT(short rows) { return CheckListTab(SptTab(), rows); }
void frmLabInfo::SaveSPT(const QString& holeKey, short rows) { SaveListTab(SptTab(), holeKey, rows); }
void frmLabInfo::SettingTCRRQD() { LoadListTab(TcrRqdTab()); }
bool frmLabInfo::CheckRQD(short rows) { return CheckListTab(TcrRqdTab(), rows); }
void frmLabInfo::SaveTCRRQD(const QString& holeKey, short rows) { SaveListTab(TcrRqdTab(), holeKey, rows); }
void frmLabInfo::SettingDSF() { LoadListTab(DsfTab()); }
bool frmLabInfo::CheckDSF(short rows) { return CheckListTab(DsfTab(), rows); }
void frmLabInfo::SaveDSF(const QString& holeKey, short rows) { SaveListTab(DsfTab(), holeKey, rows); }
void frmLabInfo::SettingSLICKENSIDE() { LoadListTab(SlickensideTab()); }
bool frmLabInfo::CheckSlickenside(short rows) { return CheckListTab(SlickensideTab(), rows); }
void frmLabInfo::SaveSLICKENSIDE(const QString& holeKey, short rows) { SaveListTab(SlickensideTab(), holeKey, rows); }
void frmLabInfo::SettingQ() { LoadListTab(QTab()); }
bool frmLabInfo::CheckQ(short rows) { return CheckListTab(QTab(), rows); }
void frmLabInfo::SaveQ(const QString& holeKey, short rows) { SaveListTab(QTab(), holeKey, rows); }
void frmLabInfo::SettingRMR() { LoadListTab(RmrTab()); }
bool frmLabInfo::CheckRMR(short rows) { return CheckListTab(RmrTab(), rows); }
void frmLabInfo::SaveRMR(const QString& holeKey, short rows) { SaveListTab(RmrTab(), holeKey, rows); }
