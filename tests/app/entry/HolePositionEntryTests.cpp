// The borehole page's position typed as a user types it: every coordinate and number box read one way by
// the checks when a box is left, by the check of 다음 and by the save; what the save stores is what the
// page showed, and the page loaded again shows it.

#include "tests/app/entry/HolePageFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include <QClipboard>
#include <cmath>
#include <optional>

namespace {

// How the entry gets into its box: typed key by key, pasted over the text, or the text deleted.
enum class Entry { Keys, Paste, Clear };

const QString kNotNumber = QStringLiteral("숫자를 입력하세요");
const QString kOutside = QStringLiteral("입력 좌표가 대한민국 좌표영역을 벚어납니다.\r\n다시 입력하세요!");
const QString kLongitudeMinutes = QStringLiteral("경도의 분을 0 이상 60 미만의 숫자로 입력하세요");
const QString kLongitudeSeconds = QStringLiteral("경도의 초를 0 이상 60 미만의 숫자로 입력하세요");
const QString kLatitudeMinutes = QStringLiteral("위도의 분을 0 이상 60 미만의 숫자로 입력하세요");
const QString kLatitudeSeconds = QStringLiteral("위도의 초를 0 이상 60 미만의 숫자로 입력하세요");

// The position every case starts from, typed into the boxes of its system before the entry.
const char* const kLongitude[] = {"127", "00", "20.837"};
const char* const kLatitude[] = {"37", "33", "08.164819082"};
const char* const kGrid[] = {"198000.5", "451000.25"};
const char* const kEastern[] = {"21299.158", "452923.18"};

struct PositionCase {
    const char* system;  // "GRS80" in degrees, or an origin in grid metres
    const char* box;     // the box the entry goes into
    Entry how;
    const char* text;
    QStringList typing;  // the boxes while the entry is typed and its box is left, in order
    QStringList next;    // the boxes at 다음; none: the page is saved
    // After a save: the packed longitude and latitude stored, or the grid X and Y stored as typed; and
    // what the page shows loaded again (degrees: "d m s|d m s", seconds to a round trip; grid: "X|Y").
    const char* stored;
    const char* reloaded;
};

const PositionCase kCases[] = {
    // Minutes and seconds of a degree are numbers from 0 to under 60: others are refused where the box
    // is left and at 다음, naming the box, and nothing is stored. Minutes of -59.7 were stored as a
    // longitude and a latitude of 0 (the latitude shown as 37.3308164819082).
    {"GRS80", "txtlongitue1", Entry::Keys, "-59.7", {kLongitudeMinutes}, {kLongitudeMinutes}, nullptr, nullptr},
    {"GRS80", "txtlongitue1", Entry::Keys, "60", {kLongitudeMinutes}, {kLongitudeMinutes}, nullptr, nullptr},
    {"GRS80", "txtlongitue2", Entry::Keys, "60", {kLongitudeSeconds}, {kLongitudeSeconds}, nullptr, nullptr},
    {"GRS80", "txtlongitue2", Entry::Keys, "1e3", {kLongitudeSeconds}, {kLongitudeSeconds}, nullptr, nullptr},
    {"GRS80", "txtlatitude2", Entry::Keys, "-0.1", {kLatitudeSeconds}, {kLatitudeSeconds}, nullptr, nullptr},
    {"GRS80", "txtlatitude1", Entry::Keys, "- 12", {kLatitudeMinutes}, {kLatitudeMinutes}, nullptr, nullptr},
    {"GRS80", "txtlatitude1", Entry::Keys, " -12", {kLatitudeMinutes}, {kLatitudeMinutes}, nullptr, nullptr},
    {"GRS80", "txtlatitude1", Entry::Keys, "-12 ", {kLatitudeMinutes}, {kLatitudeMinutes}, nullptr, nullptr},
    // A decimal comma is no number.
    {"GRS80", "txtlongitue2", Entry::Keys, "12,5", {"경도좌표를 숫자로 입력하세요"}, {"경도좌표를 숫자로 입력하세요"},
     nullptr, nullptr},
    // Just under 60 is a minute or a second; fractions of a degree or a minute are stored as the same angle
    // in whole degrees and minutes (127.5 degrees was stored as 128).
    {"GRS80", "txtlongitue2", Entry::Keys, "59.999", {}, {}, "127.0059999|37.3308164819082",
     "127 00 59.999|37 33 08.164819082"},
    {"GRS80", "txtlongitue1", Entry::Keys, "59.999", {}, {}, "128.0020777|37.3308164819082",
     "128 00 20.777|37 33 08.164819082"},
    {"GRS80", "txtlongitue", Entry::Keys, "127.5", {}, {}, "127.3020837|37.3308164819082",
     "127 30 20.837|37 33 08.164819082"},
    // Seconds written with an exponent are the number they stand for (they were stored as 0, with the
    // latitude).
    {"GRS80", "txtlongitue2", Entry::Paste, "2.0837e1", {}, {}, "127.0020837|37.3308164819082",
     "127 00 20.837|37 33 08.164819082"},
    // Empty minutes or seconds are 0; an empty degrees box is told at 다음.
    {"GRS80", "txtlongitue1", Entry::Clear, "", {}, {}, "127.0020837|37.3308164819082",
     "127 00 20.837|37 33 08.164819082"},
    {"GRS80", "txtlatitude2", Entry::Clear, "", {}, {}, "127.0020837|37.33", "127 00 20.837|37 33 00."},
    {"GRS80", "txtlongitue", Entry::Clear, "", {}, {"경도를 입력 선택 하세요!"}, nullptr, nullptr},
    // Degrees outside Korea: the range of the page.
    {"GRS80", "txtlongitue", Entry::Keys, "1e3", {kOutside}, {"경도를 입력 선택 하세요!"}, nullptr, nullptr},
    {"GRS80", "txtlatitude", Entry::Keys, "- 37", {kOutside}, {"위도를 입력 하세요!"}, nullptr, nullptr},

    // A sign, a blank and digits is a number as VB reads one, for the box's check and for the save alike:
    // "- 12" in Y was refused by the save ("HOLE_LOCATION_TM_Y: '- 12' is no number").
    {"중부원점", "txtY", Entry::Keys, "- 12", {}, {}, "198000.5|-12", "198000.5|-12."},
    {"중부원점", "txtY", Entry::Keys, "-12 ", {}, {}, "198000.5|-12", "198000.5|-12."},
    {"중부원점", "txtX", Entry::Paste, "- 12", {}, {}, "-12|451000.25", "-12.|451000.25"},
    {"중부원점", "txtY", Entry::Paste, " -12", {}, {}, "198000.5|-12", "198000.5|-12."},
    {"중부원점", "txtY", Entry::Paste, "1e3", {}, {}, "198000.5|1000", "198000.5|1000."},
    // Typed, a key that cannot go on a number empties the box at once; what is typed after it stays.
    {"중부원점", "txtY", Entry::Keys, " -12", {kNotNumber}, {}, "198000.5|-12", "198000.5|-12."},
    {"중부원점", "txtX", Entry::Keys, "- 12", {kNotNumber, kNotNumber}, {}, "12|451000.25", "12.|451000.25"},
    {"중부원점", "txtY", Entry::Keys, "12,5", {kNotNumber}, {}, "198000.5|5", "198000.5|5."},
    {"중부원점", "txtY", Entry::Paste, "12,5", {kNotNumber, "TM(Y)좌표를 숫자로 입력하세요"}, {"Y좌표를 입력 하세요!"},
     nullptr, nullptr},
    {"중부원점", "txtY", Entry::Clear, "", {"TM(Y)좌표를 숫자로 입력하세요"}, {"Y좌표를 입력 하세요!"}, nullptr, nullptr},
    {"중부원점", "txtX", Entry::Paste, "-20000.5", {kOutside}, {"X좌표를 입력 하세요!"}, nullptr, nullptr},
    // Another origin: the grid boxes stored as shown, the position converted.
    {"동부원점", "txtX", Entry::Paste, "- 12", {}, {}, "-12|452923.18", "-12.|452923.18"},
    {"동부원점", "txtY", Entry::Keys, "-12 ", {}, {}, "21299.158|-12", "21299.158|-12."},
};

// The texts of the six degree boxes as "d m s|d m s".
QString DegreeTexts(const frmHole& page)
{
    return page.txtlongitue.Text() + " " + page.txtlongitue1.Text() + " " + page.txtlongitue2.Text() + "|" +
           page.txtlatitude.Text() + " " + page.txtlatitude1.Text() + " " + page.txtlatitude2.Text();
}

// "d m s" joined into decimal degrees.
double Joined(const QString& dms)
{
    const QStringList p = dms.split(' ');
    return p.value(0).toDouble() + p.value(1).toDouble() / 60 + p.value(2).toDouble() / 3600;
}

}  // namespace

class HolePositionEntry : public HolePage {
protected:
    // One entry into its box, as a user puts it there: a click into the box, its text chosen, then the
    // keys, the paste or Delete.
    static void Enter(forms::TextBox& box, Entry how, const QString& text)
    {
        QTest::mouseClick(&box, Qt::LeftButton);
        QApplication::processEvents();
        PressKey(box, Qt::Key_A, Qt::ControlModifier);
        switch (how) {
        case Entry::Keys:
            for (const QChar ch : text) {
                TypeKeys(box, QString(ch));
                QApplication::processEvents();
            }
            break;
        case Entry::Paste:
            QApplication::clipboard()->setText(text);
            PressKey(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::Clear:
            PressKey(box, Qt::Key_Delete);
            break;
        }
    }

    // The case's borehole (a new one, CB002) with every other field filled and its system chosen, the
    // start position typed into the boxes of that system.
    frmHole& Started(const char* system)
    {
        // The case before may have left the keyboard in a coordinate box holding what it refused: the box
        // is given a start position before the keyboard leaves it, so that the next borehole begins
        // untold.
        frmHole& before = ActivePage<frmHole>();
        for (forms::TextBox* box : {&before.txtlongitue, &before.txtlongitue1, &before.txtlongitue2,
                                    &before.txtlatitude, &before.txtlatitude1, &before.txtlatitude2}) {
            const int i = box == &before.txtlongitue || box == &before.txtlatitude     ? 0
                          : box == &before.txtlongitue1 || box == &before.txtlatitude1 ? 1
                                                                                         : 2;
            box->SetText(box->objectName().startsWith("txtlongitue") ? kLongitude[i] : kLatitude[i]);
        }
        const char* const* grid = before.cbCoordinate.Text() == "동부원점" ? kEastern : kGrid;
        before.txtX.SetText(grid[0]);
        before.txtY.SetText(grid[1]);
        QTest::mouseClick(&before.txtMachine, Qt::LeftButton);
        QApplication::processEvents();

        Exec("delete from GEO_HEADER");
        Load("P0142CB001");
        frmHole& page = before;
        Load("P0142CB002");
        FillValid(page);
        page.cbCoordinate.SetText(system);
        if (QString(system) == "GRS80") {
            forms::TextBox* boxes[] = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2,
                                       &page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
            for (int i = 0; i < 3; ++i) {
                Enter(*boxes[i], Entry::Keys, kLongitude[i]);
                Enter(*boxes[i + 3], Entry::Keys, kLatitude[i]);
            }
        } else {
            const char* const* grid = QString(system) == "동부원점" ? kEastern : kGrid;
            Enter(page.txtX, Entry::Keys, grid[0]);
            Enter(page.txtY, Entry::Keys, grid[1]);
        }
        QTest::mouseClick(&page.txtMachine, Qt::LeftButton);
        QApplication::processEvents();
        return page;
    }

    // The stored position: the packed longitude and latitude in degrees, the grid columns otherwise.
    static QStringList Stored(bool degrees)
    {
        return Header(degrees ? "HOLE_LOCATION_LONGITUDE, HOLE_LOCATION_LATITUDE" : "HOLE_OR_TM_X, HOLE_OR_TM_Y",
                      "P0142CB002")
            .value(0)
            .split('|');
    }

    // The message boxes of one run: the real ones, each closed by a timer, or the scripted ones answered
    // with OK.
    class Told {
    public:
        Told(ScriptedInteraction& ui, bool real) : ui_(ui)
        {
            if (real)
                real_.emplace();
        }
        // The boxes told since the last Expect.
        QStringList Texts() const
        {
            if (real_)
                return real_->Texts();
            const std::vector<QString> scripted = ui_.Messages();
            return QStringList(scripted.begin(), scripted.end());
        }
        // Boxes to come: as many OK answers queued as boxes are expected (another box fails the test).
        void Expect(const QStringList& boxes)
        {
            ui_.Clear();
            if (real_)
                real_->Clear();
            else
                for (qsizetype i = 0; i < boxes.size(); ++i)
                    ui_.AnswerMsgBox(forms::vbOK);
        }

    private:
        ScriptedInteraction& ui_;
        std::optional<RealMessageBoxes> real_;
    };

    // The case's borehole started in `system`, the entry put into `box` and the box left with Tab, then
    // 다음: what each step told.
    forms::TextBox& EnterThenNext(Told& told, const char* system, const char* box, Entry how, const char* text,
                                  const QStringList& typing, const QStringList& next)
    {
        told.Expect({});
        frmHole& page = Started(system);
        EXPECT_EQ(told.Texts(), QStringList()) << "the start position was refused";
        forms::TextBox& entered = *dynamic_cast<forms::TextBox*>(page.FindControl(box));
        told.Expect(typing);
        Enter(entered, how, QString::fromUtf8(text));
        PressKey(entered, Qt::Key_Tab);
        EXPECT_EQ(told.Texts(), typing) << "typed and left";
        told.Expect(next);
        page.cmdNext.SetValue(true);
        EXPECT_EQ(told.Texts(), next) << "at 다음";
        return entered;
    }

    void Run(const PositionCase& c, bool real)
    {
        Told told(**ui, real);
        EnterThenNext(told, c.system, c.box, c.how, c.text, c.typing, c.next);
        frmHole& page = Hole();
        const bool degrees = QString(c.system) == "GRS80";
        if (!c.stored) {
            EXPECT_TRUE(page.Visible());
            EXPECT_EQ(Rows("select HOLE_CODE, HOLE_LOCATION_LONGITUDE, HOLE_LOCATION_LATITUDE, HOLE_OR_TM_X, "
                           "HOLE_OR_TM_Y from GEO_HEADER"),
                      QStringList());
            EXPECT_EQ(LogText(), "");
            return;
        }
        ASSERT_FALSE(page.Visible()) << "not saved";
        const QStringList expected = QString(c.stored).split('|');
        const QStringList stored = Stored(degrees);
        ASSERT_EQ(stored.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_DOUBLE_EQ(stored[i].toDouble(), expected[i].toDouble()) << stored.join('|').toStdString();
        if (degrees) {
            // The grid position is the one the degrees stand for; the page's grid boxes were not shown.
            const QStringList typed = QString(c.reloaded).split('|');
            MeridexExCalls meridex;
            double northing = 0, easting = 0;
            meridex.Datum(MeridexExNames::GRS80Geodetic_to_BesselTM127, 1, Joined(typed[1]), Joined(typed[0]),
                          northing, easting);
            const QStringList grid = Header("HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_OR_TM_X", "P0142CB002")
                                         .value(0)
                                         .split('|');
            ASSERT_EQ(grid.size(), 3);
            EXPECT_NEAR(grid[0].toDouble(), easting, 1e-3);
            EXPECT_NEAR(grid[1].toDouble(), northing, 1e-3);
            EXPECT_EQ(grid[2], "~");  // null
        } else if (QString(c.system) == "중부원점") {
            // The central origin's position is the grid boxes themselves.
            EXPECT_EQ(Header("HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y", "P0142CB002"), QStringList{c.stored});
        }

        // Loaded again, the page shows what it stored.
        Load("P0142CB001");
        Load("P0142CB002");
        ASSERT_EQ(page.cbCoordinate.Text(), c.system);
        const QStringList want = QString(c.reloaded).split('|');
        if (degrees) {
            // The degrees come back through the grid position: the angle a round trip of the datum shift
            // off (a few ten-thousandths of a second), so 00 seconds may come back as 59.9998 of the minute
            // before.
            const QStringList shown = DegreeTexts(page).split('|');
            for (int axis = 0; axis < 2; ++axis) {
                SCOPED_TRACE(DegreeTexts(page).toStdString());
                EXPECT_NEAR(Joined(shown[axis]) * 3600, Joined(want[axis]) * 3600, 2e-4);
            }
        } else if (QString(c.system) == "중부원점") {
            EXPECT_EQ(page.txtX.Text() + "|" + page.txtY.Text(), c.reloaded);
        } else {
            EXPECT_NEAR(vb::CDbl(page.txtX.Text()), vb::CDbl(want[0]), 1e-3);
            EXPECT_NEAR(vb::CDbl(page.txtY.Text()), vb::CDbl(want[1]), 1e-3);
        }
        EXPECT_EQ(told.Texts(), c.next) << "the load told something";
        EXPECT_EQ(LogText(), "");
    }
};

// Every entry × box of the table, answered by a scripted box and by the real modal box closed by a timer
// (the boxes come while a key is handled and while the box loses the keyboard).
TEST_F(HolePositionEntry, EveryCoordinateBoxIsReadAsTheSaveStoresIt)
{
    for (const bool real : {false, true}) {
        for (const PositionCase& c : kCases) {
            SCOPED_TRACE(std::string(c.system) + " " + c.box + " '" + c.text + "'" + (real ? " real" : " scripted"));
            Run(c, real);
            QFile::remove(ErrLogPath(kFormLogFile));
        }
    }
}

namespace {

struct NumberCase {
    const char* box;
    Entry how;
    const char* text;
    QStringList typing;  // the boxes while the entry is typed and its box is left
    QStringList next;    // the boxes at 다음; none: the page is saved
    const char* column;  // after a save: the column and what it holds ("~" null)
    const char* stored;
    const char* reloaded;  // the box loaded again, "-" before it when the level's "-" is chosen
};

const NumberCase kNumberCases[] = {
    // A level typed with its own minus sign is stored as that number and shown again as its amount below
    // the datum.
    {"txtEL", Entry::Keys, "-12 ", {}, {}, "HOLE_EL", "-12", "-12"},
    {"txtWL", Entry::Keys, "3.5", {}, {}, "HOLE_WL", "3.5", "3.5"},
    // A blank after the sign cannot go on a number typed into a level: each key after it is told.
    {"txtEL", Entry::Keys, "- 12", {kNotNumber, kNotNumber, kNotNumber}, {}, "HOLE_EL", "~", ""},
    {"txtWL", Entry::Paste, "1e3", {kNotNumber}, {}, "HOLE_WL", "~", ""},
    {"txtDepth", Entry::Keys, "12,5", {kNotNumber}, {"굴진심도를 입력 하세요!"}, nullptr, nullptr, nullptr},
    {"txtCashingDepth", Entry::Clear, "", {}, {}, "HOLE_CASING_DEPTH", "~", ""},
    // A layer count is a whole number from 0 up: ".5" pasted was stored as 0 layers. Typed, the point or
    // the sign alone is told at once and the digit after it stays.
    {"txtLayerNum", Entry::Paste, ".5", {}, {kNotNumber}, nullptr, nullptr, nullptr},
    {"txtLayerNum", Entry::Paste, "-1", {}, {kNotNumber}, nullptr, nullptr, nullptr},
    {"txtLayerNum", Entry::Keys, ".5", {kNotNumber}, {}, "HOLE_LAYER_NUM", "5", "5"},
    {"txtLayerNum", Entry::Keys, "7.", {}, {}, "HOLE_LAYER_NUM", "7", "7"},
};

}  // namespace

// The other number boxes of the page, typed as a user types them: the check of 다음 reads each as the
// save stores it, and the page loaded again shows what was stored.
TEST_F(HolePositionEntry, EveryNumberBoxIsReadAsTheSaveStoresIt)
{
    for (const bool real : {false, true}) {
        for (const NumberCase& c : kNumberCases) {
            SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'" + (real ? " real" : " scripted"));
            Told told(**ui, real);
            forms::TextBox& box = EnterThenNext(told, "중부원점", c.box, c.how, c.text, c.typing, c.next);
            frmHole& page = Hole();
            if (!c.column) {
                EXPECT_TRUE(page.Visible());
                EXPECT_EQ(Rows("select HOLE_CODE, HOLE_LAYER_NUM, HOLE_TOTAL_DEPTH from GEO_HEADER"), QStringList());
                EXPECT_EQ(LogText(), "");
                continue;
            }
            ASSERT_FALSE(page.Visible()) << "not saved";
            EXPECT_EQ(Header(c.column, "P0142CB002"), QStringList{c.stored});
            Load("P0142CB001");
            Load("P0142CB002");
            const bool below = (&box == &page.txtEL && page.optEL(1).Value()) ||
                               (&box == &page.txtWL && page.optWL(1).Value());
            EXPECT_EQ((below ? "-" : "") + box.Text(), c.reloaded);
            EXPECT_EQ(told.Texts(), c.next) << "the load told something";
            EXPECT_EQ(LogText(), "");
            QFile::remove(ErrLogPath(kFormLogFile));
        }
    }
}

// A degree box refused where it is left takes the keyboard back, its text chosen, so that what is typed next
// mends it: the box that is no number or out of range, not the degrees box (leaving that one to mend the
// seconds was told the same again, whatever the user did). With the real modal box and the scripted one.
TEST_F(HolePositionEntry, ARefusedDegreeBoxTakesTheKeyboardSoThatItCanBeMended)
{
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"txtlongitue2", "12,5", "경도좌표를 숫자로 입력하세요"},
        {"txtlatitude1", "3x", "위도좌표를 숫자로 입력하세요"},
        {"txtlongitue1", "-59.7", "경도의 분을 0 이상 60 미만의 숫자로 입력하세요"},
        {"txtlatitude2", "60", "위도의 초를 0 이상 60 미만의 숫자로 입력하세요"},
    };
    for (const bool real : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'" + (real ? " real" : " scripted"));
            Told told(**ui, real);
            told.Expect({});
            frmHole& page = Started("GRS80");
            forms::TextBox& box = *dynamic_cast<forms::TextBox*>(page.FindControl(c.box));
            told.Expect({c.message});
            Enter(box, Entry::Keys, c.text);
            PressKey(box, Qt::Key_Tab);
            EXPECT_EQ(told.Texts(), QStringList{c.message});
            EXPECT_EQ(QApplication::focusWidget(), &box) << FocusName().toStdString();
            EXPECT_EQ(box.selectedText(), c.text);
            // What is typed next replaces the refused text; the box is left untold and the page is saved.
            told.Expect({});
            TypeKeys(box, "20");
            PressKey(box, Qt::Key_Tab);
            page.cmdNext.SetValue(true);
            EXPECT_EQ(told.Texts(), QStringList());
            EXPECT_FALSE(page.Visible());
            EXPECT_EQ(Rows("select count(*) from GEO_HEADER"), QStringList{"1"});
        }
    }
}
